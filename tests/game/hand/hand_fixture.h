#pragma once
// A headless game engine holding one fixture level with the hand prefab, and a
// finger to drag the hand with (injected touches in world coordinates).

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/resources/resources.h"
#include "engine/scenario/game_host.h"
#include "game/bot/lone_level_host.h"
#include "game/flow/level_content.h"
#include "game/game_components.h"
#include "game/hand/drag_hand.h"
#include "game/hand/hand_components.h"
#include "tests/helpers/temp_folder.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

namespace yoink {

class HandLevel : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  void SetUp() override {
    profile_ = test::UniqueTempPath("yoink-hand").string();
    std::filesystem::remove_all(profile_);
    BootSettings s;
    s.profileDir = profile_;
    s.withRenderer = false;
    host_ = BootLoneLevelHost(s);
  }

  void TearDown() override {
    host_.reset();
    std::filesystem::remove_all(profile_);
  }

  // Loads tests/fixtures/levels/<name>.json and lets the hand record its start.
  // A missing file or hand fails the test and ends it there (the throw is
  // reported by the test framework): the test never goes on with no hand.
  void Load(const std::string& name) {
    std::string file = std::string(YOINK_FIXTURES_DIR) + "/levels/" + name + ".json";
    std::ifstream in(file);
    if (!in) Missing("cannot read " + file);
    std::stringstream ss;
    ss << in.rdbuf();
    level_ = E().GetResources().InstantiateJson(Resources::ParseJson(ss.str(), file), file);
    content_ = level_->GetComponent<LevelContent>();
    hand_ = S().FindObjectOfType<DragHand>();
    if (!hand_) Missing("no DragHand in " + file);
    Wait(0.2f);
  }
  [[noreturn]] static void Missing(const std::string& what) {
    ADD_FAILURE() << what;
    throw std::logic_error(what);
  }

  Engine& E() { return *host_->GetEngine(); }
  Scene& S() { return E().GetScene(); }
  Input& In() { return *host_->GetInput(); }
  GameObject* Find(const std::string& path) {
    Transform* t = level_->GetTransform().Find(path);
    return t ? &t->Owner() : nullptr;
  }
  glm::vec2 HandPos() const { return glm::vec2(hand_->GetTransform().Position()); }

  void Frame() { E().Step(kFrame); }
  void Wait(float seconds) {
    for (float t = 0; t < seconds - 1e-4f; t += kFrame) Frame();
  }
  // Steps until `done` holds (true) or `limit` seconds pass (false).
  template <typename F>
  bool WaitFor(F done, float limit) {
    for (float t = 0; t < limit; t += kFrame) {
      if (done()) return true;
      Frame();
    }
    return done();
  }

  void Press(glm::vec2 world) {
    finger_ = world;
    glm::vec2 s = In().WorldToScreen({world, 0});
    In().InjectPress(s.x, s.y);
    Frame();
  }
  void PressOnHand() { Press(HandPos()); }
  // Moves the finger in a straight line at `speed` units per second.
  void DragTo(glm::vec2 world, float speed = 6.0f) {
    while (glm::length(world - finger_) > 1e-4f) {
      glm::vec2 gap = world - finger_;
      finger_ += glm::normalize(gap) * std::min(glm::length(gap), speed * kFrame);
      glm::vec2 s = In().WorldToScreen({finger_, 0});
      In().InjectMove(s.x, s.y);
      Frame();
    }
  }
  // Holds the finger still until the hand has caught up with it.
  void Settle() {
    WaitFor([&] { return glm::length(HandPos() - finger_) < 0.03f; }, 2.0f);
  }
  void Release() {
    In().InjectRelease();
    Frame();
  }
  // Press on the hand, drag through the points, wait for the hand, let go.
  void DragThrough(std::initializer_list<glm::vec2> points) {
    PressOnHand();
    for (glm::vec2 p : points) DragTo(p);
    Settle();
    Release();
  }

  std::string profile_;
  std::unique_ptr<SceneHost> host_;
  GameObject* level_ = nullptr;
  LevelContent* content_ = nullptr;
  DragHand* hand_ = nullptr;
  glm::vec2 finger_{0.0f};
};

}  // namespace yoink
