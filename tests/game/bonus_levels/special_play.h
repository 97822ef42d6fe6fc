#pragma once
// Plays a shipped special level (a bonus, flame, gadget or snap-dots level)
// headless the way a player would: a bare scene with a camera and the level,
// the pointer pressed, moved along world points and released. With
// YOINK_SPECIAL_SHOTS set to a folder, Shot() writes "<name>-<what>.png" there.

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/resources/resources.h"
#include "engine/scenario/game_host.h"
#include "game/bot/lone_level_host.h"
#include "game/game_components.h"
#include "game/hand/drag_hand.h"
#include "game/hand/hand_hint.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace yoink::special_test {

namespace fs = std::filesystem;

inline const char* ShotDir() { return std::getenv("YOINK_SPECIAL_SHOTS"); }

class SpecialPlay {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;

  explicit SpecialPlay(const std::string& resourcePath, std::string name = "")
      : name_(name.empty() ? resourcePath : std::move(name)) {
    static int n = 0;
    profile_ = fs::temp_directory_path() / ("yoink-special-" + std::to_string(getpid()) + "-" + std::to_string(n++));
    fs::create_directories(profile_);
    BootSettings s;
    s.profileDir = profile_.string();
    s.contentDir = YOINK_CONTENT_DIR;
    s.withRenderer = ShotDir() != nullptr;
    host_ = BootLoneLevelHost(s);
    root = E().GetResources().Instantiate(resourcePath);
    Frames(0.2f);
  }
  ~SpecialPlay() {
    host_.reset();
    std::error_code ec;
    fs::remove_all(profile_, ec);
  }

  Engine& E() { return *host_->GetEngine(); }
  Input& In() { return *host_->GetInput(); }
  template <typename T>
  T* Find() { return E().GetScene().FindObjectOfType<T>(true); }
  DragHand* Hand() { return Find<DragHand>(); }
  GameObject* Obj(const std::string& path) {
    Transform* t = root->GetTransform().Find(path);
    return t ? &t->Owner() : nullptr;
  }

  void Frames(float seconds) {
    for (float t = 0; t < seconds - 1e-6f; t += kFrame) E().Step(kFrame);
  }
  glm::vec2 Screen(glm::vec3 w) { return In().WorldToScreen(w); }

  void Press(glm::vec3 at) {
    finger_ = {at.x, at.y, 0};
    glm::vec2 s = Screen(finger_);
    In().InjectPress(s.x, s.y);
    E().Step(kFrame);
  }
  void PressOnHand() { Press(Hand()->GetTransform().Position()); }
  // Moves the held pointer in a straight line at `speed` world units a second.
  void MoveTo(glm::vec3 to, float speed = 6.0f) {
    to.z = 0;
    while (glm::length(to - finger_) > 1e-4f) {
      glm::vec3 gap = to - finger_;
      finger_ += glm::normalize(gap) * std::min(glm::length(gap), speed * kFrame);
      glm::vec2 s = Screen(finger_);
      In().InjectMove(s.x, s.y);
      E().Step(kFrame);
    }
  }
  // Waits (up to 2 s) for the hand to catch up with the finger.
  void CatchUp() {
    for (float t = 0; t < 2.0f; t += kFrame) {
      DragHand* h = Hand();
      if (!h || glm::length(glm::vec2(h->GetTransform().Position()) - glm::vec2(finger_)) < 0.05f) return;
      E().Step(kFrame);
    }
  }
  void Release() {
    In().InjectRelease();
    E().Step(kFrame);
  }
  // The level's hint path, in order.
  std::vector<glm::vec3> HintPath() {
    std::vector<glm::vec3> route;
    DragHand* h = Hand();
    handHint* hint = h && h->ObjectHint ? h->ObjectHint.Get() : Find<handHint>();
    if (hint)
      for (Transform* c : hint->GetTransform().Children()) route.push_back(c->Position());
    return route;
  }
  // The bot's pace: a tap on the resting hand, then 1.5 s before the real drag
  // (timed levels are tuned to it).
  void TapFirst() {
    PressOnHand();
    Release();
    Frames(1.5f);
  }
  // Presses on the hand, drags through the hint path and lets go at its end.
  void FollowHint() {
    PressOnHand();
    for (const glm::vec3& p : HintPath()) MoveTo(p);
    CatchUp();
    Release();
  }
  // Steps until `done` holds or `limit` seconds pass; returns whether it held.
  template <typename F>
  bool Until(F done, float limit) {
    for (float t = 0; t < limit; t += kFrame) {
      if (done()) return true;
      E().Step(kFrame);
    }
    return done();
  }
  void Shot(const std::string& what) {
    const char* dir = ShotDir();
    if (!dir) return;
    fs::create_directories(dir);
    std::string err = host_->Screenshot((fs::path(dir) / (Label() + "-" + what + ".png")).string());
    EXPECT_EQ(err, "") << what;
  }
  std::string Label() const {
    std::string s = name_;
    for (char& c : s)
      if (c == '/') c = '_';
    return s;
  }

  GameObject* root = nullptr;

 private:
  std::string name_;
  fs::path profile_;
  std::unique_ptr<SceneHost> host_;
  glm::vec3 finger_{0.0f};
};

}  // namespace yoink::special_test
