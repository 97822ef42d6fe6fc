// The real hand and its arm under seeded random drags of the finger, on small
// scenes and on shipped levels: the hand turns, is stopped by posts, is flicked
// at 80 units a second. After every frame the arm must hold its invariants
// (tests/engine/rope/rope_invariants.h: in particular no bend hangs from a post
// it never went round, and the arm is never driven from inside a post); walked
// back along the hand's own road to the start, it must be one straight piece.
//
// Traps and the arm's length limit are switched off so that every drag plays
// out in full. A failing seed prints its drag; YOINK_ARM_SEED=<seed> replays
// it alone, YOINK_ARM_PATHS=<n> plays n per scene (scripts/rope_soak.sh), and
// YOINK_ARM_TRACE=1 prints the hand, the wrist and the arm every frame.

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/resources/resources.h"
#include "engine/rope/rope.h"
#include "engine/scenario/game_host.h"
#include "game/bot/bot.h"
#include "game/flow/level_content.h"
#include "game/game_components.h"
#include "game/hand/drag_hand.h"
#include "game/hand/manager_light.h"
#include "tests/engine/rope/rope_invariants.h"

#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace yoink {
namespace {

namespace fs = std::filesystem;
constexpr float kFrame = 1.0f / 60.0f;

// The finger heads for `to` over `frames` frames (1: a flick).
struct FingerLeg {
  glm::vec2 to;
  int frames;
};

std::string DescribeLegs(const std::vector<FingerLeg>& legs) {
  std::string s;
  for (const FingerLeg& l : legs) s += fmt::format("{{{{{:.3f}f, {:.3f}f}}, {}}}, ", l.to.x, l.to.y, l.frames);
  return s;
}

// A small scene: posts at (x, y) with the hand prefab below them.
std::string PostsScene(const std::vector<glm::vec2>& posts) {
  std::string kids;
  for (size_t i = 0; i < posts.size(); ++i)
    kids += fmt::format(R"({{"prefab": "Prefabs/Objects/Post", "name": "Post{}", "position": [{}, {}]}},)", i,
                        posts[i].x, posts[i].y);
  return R"({"name": "Scene", "components": [{"type": "LevelContent"}], "children": [)" + kids +
         R"({"prefab": "Prefabs/Hand/Hand", "name": "HandRig", "position": [0, -6.5],
             "overrides": {"Hand": {"DragHand": {"Lvme": "/"}}}}]})";
}

class ArmPlay {
 public:
  // A level resource ("Level/lv3") or, when `json` is set, that level text.
  ArmPlay(const std::string& resource, const std::string& json = "") {
    static int n = 0;
    profile_ = fs::temp_directory_path() / ("yoink-arm-" + std::to_string(getpid()) + "-" + std::to_string(n++));
    fs::create_directories(profile_);
    host_ = std::make_unique<SceneHost>([](Engine& e) { RegisterGameComponents(e.Components()); });
    BootSettings s;
    s.profileDir = profile_.string();
    s.contentDir = YOINK_CONTENT_DIR;
    s.logToStderr = false;
    s.withAudio = false;
    s.withRenderer = false;
    host_->Boot(s);
    GameObject* cam = E().GetScene().CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->GetTransform().SetPosition({0, 0, -10});
    cam->AddComponent<Camera>();
    if (json.empty())
      E().GetResources().Instantiate(resource);
    else
      E().GetResources().InstantiateJson(Resources::ParseJson(json, resource), resource);
    for (int i = 0; i < 12; ++i) E().Step(kFrame);
    hand_ = E().GetScene().FindObjectOfType<DragHand>();
    if (!hand_ || !hand_->hand) return;
    hand_->MoveAgain = false;  // traps do not end the drag
    if (auto* limit = hand_->hand->GetComponent<ManagerLight>()) limit->Check = false;
    inv_ = std::make_unique<rope_test::RopeInvariants>(E(), *hand_->hand);
  }
  ~ArmPlay() {
    host_.reset();
    std::error_code ec;
    fs::remove_all(profile_, ec);
  }

  bool Ready() const { return hand_ && inv_; }
  Engine& E() { return *host_->GetEngine(); }
  DragHand& Hand() { return *hand_; }
  glm::vec2 HandPos() const { return glm::vec2(hand_->GetTransform().Position()); }

  // Presses on the hand, plays the legs, holds `hold` frames; "" or what broke.
  std::string Drag(const std::vector<FingerLeg>& legs, int hold = 30) {
    finger_ = HandPos();
    start_ = finger_;
    road_ = {finger_};
    Press(finger_);
    for (size_t li = 0; li < legs.size(); ++li) {
      glm::vec2 from = finger_;
      for (int f = 1; f <= legs[li].frames; ++f)
        if (std::string e = MoveFinger(from + (legs[li].to - from) * (static_cast<float>(f) / legs[li].frames));
            !e.empty())
          return fmt::format("leg {}: {}", li, e);
    }
    for (int i = 0; i < hold; ++i)
      if (std::string e = MoveFinger(finger_); !e.empty()) return "holding: " + e;
    return "";
  }

  // Walks the finger slowly back along the road the hand took, to its start.
  std::string Retrace() {
    std::vector<glm::vec2> road = road_;
    for (size_t i = road.size(); i-- > 0;) {
      glm::vec2 from = finger_;
      int n = std::max(1, static_cast<int>(std::ceil(glm::distance(from, road[i]) / 0.04f)));
      for (int f = 1; f <= n; ++f)
        if (std::string e = MoveFinger(from + (road[i] - from) * (static_cast<float>(f) / n)); !e.empty())
          return "walking back: " + e;
    }
    for (int i = 0; i < 60; ++i)
      if (std::string e = MoveFinger(start_); !e.empty()) return "back at the start: " + e;
    return "";
  }

  bool Blocked() const { return hand_->Lvme && hand_->Lvme->BlockLv; }
  float FromStart() const { return glm::distance(HandPos(), start_); }

 private:
  void Press(glm::vec2 at) {
    glm::vec2 s = host_->GetInput()->WorldToScreen({at, 0});
    host_->GetInput()->InjectPress(s.x, s.y);
    E().Step(kFrame);
  }
  std::string MoveFinger(glm::vec2 at) {
    finger_ = at;
    glm::vec2 s = host_->GetInput()->WorldToScreen({at, 0});
    host_->GetInput()->InjectMove(s.x, s.y);
    E().Step(kFrame);
    if (glm::distance(HandPos(), road_.back()) > 0.02f) road_.push_back(HandPos());
    std::string e = inv_->Check();
    if (std::getenv("YOINK_ARM_TRACE")) {
      std::string line;
      for (auto& q : hand_->hand->Points()) line += fmt::format(" ({:.3f},{:.3f})", q.x, q.y);
      glm::vec3 w = hand_->posCotay->GetTransform().Position();
      fmt::print("hand ({:.3f},{:.3f}) wrist ({:.3f},{:.3f}) arm{}\n", HandPos().x, HandPos().y, w.x, w.y, line);
    }
    if (!e.empty()) e = fmt::format("finger at ({:.3f}, {:.3f}), hand at ({:.3f}, {:.3f}): {}", at.x, at.y,
                                    HandPos().x, HandPos().y, e);
    return e;
  }

  fs::path profile_;
  std::unique_ptr<SceneHost> host_;
  DragHand* hand_ = nullptr;
  std::unique_ptr<rope_test::RopeInvariants> inv_;
  glm::vec2 finger_{0.0f}, start_{0.0f};
  std::vector<glm::vec2> road_;
};

// ---------------------------------------------------------------- drags that hooked the arm

struct HookCase {
  const char* name;
  const char* level;
  std::vector<FingerLeg> legs;
};

TEST(ArmHooking, DragsThatOnceHookedTheArmLeaveItStraight) {
  const HookCase cases[] = {
      // Up into the gap between two posts of the row, then down and right below it.
      {"lv3: wedged in a gap, then down and right", "Level/lv3",
       {{{0.3f, 0.6f}, 40}, {{0.3f, 0.6f}, 20}, {{2.6f, -1.6f}, 20}}},
      // Leaning on the underside of the post, then yanked down.
      {"lv6: leaning under the post, then yanked down", "Level/lv6",
       {{{2.6f, 2.4f}, 40}, {{2.6f, 2.4f}, 30}, {{1.8f, -3.0f}, 3}}},
  };
  for (const HookCase& c : cases) {
    SCOPED_TRACE(c.name);
    ArmPlay play(c.level);
    ASSERT_TRUE(play.Ready());
    EXPECT_EQ(play.Drag(c.legs, 120), "");
    // Seconds later the arm still runs straight from its root to the hand.
    EXPECT_EQ(play.Hand().hand->PieceCount(), 1u);
  }
}

// ---------------------------------------------------------------- random drags

int EnvInt(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoi(v) : fallback;
}

std::vector<FingerLeg> RandomFingerDrag(uint32_t seed) {
  std::mt19937 rng(seed);
  auto uni = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
  auto anywhere = [&] { return glm::vec2(uni(-5, 5), uni(-6, 6.5f)); };
  std::vector<FingerLeg> legs;
  switch (seed % 4) {
    case 0:  // scribble
      for (int i = 0, n = 3 + static_cast<int>(rng() % 5); i < n; ++i)
        legs.push_back({anywhere(), 6 + static_cast<int>(rng() % 30)});
      break;
    case 1:  // flicks: up to 80 units a second
      for (int i = 0, n = 2 + static_cast<int>(rng() % 4); i < n; ++i) {
        glm::vec2 to = anywhere();
        legs.push_back({to, 2 + static_cast<int>(rng() % 3)});
        legs.push_back({to, 12});
      }
      break;
    case 2: {  // wedge up, swing under, yank aside
      glm::vec2 at = anywhere();
      legs.push_back({at, 30});
      legs.push_back({at + glm::vec2(uni(-0.5f, 0.5f), uni(0.3f, 1.0f)), 15});
      legs.push_back({at + glm::vec2(uni(-4, 4), uni(-5, -1)), 1 + static_cast<int>(rng() % 6)});
      legs.push_back({anywhere(), 20});
      break;
    }
    default: {  // circles one way, then the other
      glm::vec2 c = anywhere();
      float r = uni(0.8f, 2.2f), a = uni(0, 6.283f);
      float turns = uni(0.5f, 2.0f) * (rng() % 2 ? 1.0f : -1.0f);
      legs.push_back({c + r * glm::vec2(std::cos(a), std::sin(a)), 30});
      for (float total : {turns, -turns * uni(0.3f, 1.2f)}) {
        int n = static_cast<int>(std::fabs(total) * 16) + 1;
        for (int i = 1; i <= n; ++i) {
          a += total * 6.283f / static_cast<float>(n);
          legs.push_back({c + r * glm::vec2(std::cos(a), std::sin(a)), 3});
        }
      }
      break;
    }
  }
  return legs;
}

struct ArmScene {
  std::string name;
  std::string resource;
  std::string json;
};

void PlayRandomDrags(const std::vector<ArmScene>& scenes, int perScene, const char* what) {
  const int only = EnvInt("YOINK_ARM_SEED", -1);
  int failures = 0;
  for (size_t si = 0; si < scenes.size() && failures < 5; ++si) {
    const ArmScene& sc = scenes[si];
    for (int k = 0; k < perScene && failures < 5; ++k) {
      const int seed = static_cast<int>(si) * 100000 + k;
      if (only >= 0 && seed != only) continue;
      std::vector<FingerLeg> legs = RandomFingerDrag(static_cast<uint32_t>(seed));
      ArmPlay play(sc.resource, sc.json);
      if (!play.Ready()) {
        ADD_FAILURE() << sc.name << ": no hand with an arm";
        break;
      }
      std::string e = play.Drag(legs);
      if (e.empty() && !play.Blocked()) {
        e = play.Retrace();
        if (e.empty() && play.FromStart() < 0.1f && play.Hand().hand->PieceCount() != 1)
          e = fmt::format("walked back to the start, the arm still has {} pieces", play.Hand().hand->PieceCount());
      }
      if (e.empty()) continue;
      ++failures;
      ADD_FAILURE() << what << " seed " << seed << " on " << sc.name << ": " << e << "\n  replay: YOINK_ARM_SEED="
                    << seed << "\n  drag: " << DescribeLegs(legs);
    }
  }
}

TEST(ArmProperty, RandomDragsOnSmallScenes) {
  PlayRandomDrags({{"a row of posts", "RowOfPosts", PostsScene({{-4.2f, 0.2f}, {-2.4f, 0.2f}, {-0.6f, 0.2f},
                                                                   {1.2f, 0.2f}, {3.0f, 0.2f}})},
                   {"one post", "OnePost", PostsScene({{2.6f, 2.4f}})},
                   {"scattered posts", "Scattered", PostsScene({{-2.5f, -2.5f}, {1.0f, -1.5f}, {-1.0f, 1.5f},
                                                                   {2.5f, 2.0f}, {0.0f, 4.5f}})}},
                  EnvInt("YOINK_ARM_PATHS", 40), "small scene");
}

TEST(ArmProperty, RandomDragsOnShippedLevels) {
  std::vector<ArmScene> levels;
  for (int n = 1; n <= 40; ++n) levels.push_back({"lv" + std::to_string(n), "Level/lv" + std::to_string(n), ""});
  PlayRandomDrags(levels, EnvInt("YOINK_ARM_PATHS", 40) / 20, "level");
}

}  // namespace
}  // namespace yoink
