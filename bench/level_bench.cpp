// What the shipped levels cost. One frame of a busy level while the player drags
// with the arm wound round its posts, as a share of a 60 Hz frame (16.7 ms):
// the game's own work (update, physics, rope, traps) with no renderer, and the
// same with the headless software renderer drawing each frame. And how long the
// bot takes to play all twenty levels.
//
//   yoink_bench --benchmark_filter=Level

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/resources/resources.h"
#include "engine/rope/rope.h"
#include "engine/scenario/game_host.h"
#include "game/bot/lone_level_host.h"
#include "game/bot/bot.h"
#include "game/game_components.h"
#include "game/hand/drag_hand.h"
#include "game/hand/hand_components.h"
#include "game/hand/hand_hint.h"
#include "tests/helpers/temp_folder.h"

#include <benchmark/benchmark.h>
#include <glm/geometric.hpp>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <vector>

namespace yoink {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr double kFrameBudget = 1.0 / 60.0;

// A level loaded alone and dragged along its hint path to the last bend, the
// finger still down: the arm is wound round everything the path goes round.
class DraggedLevel {
 public:
  DraggedLevel(int n, bool render) : profile_("yoink-level-bench") {
    BootSettings s;
    s.profileDir = profile_.String();
    s.withRenderer = render;
    host_ = BootLoneLevelHost(s);
    Engine& e = E();
    e.GetResources().Instantiate("Level/lv" + std::to_string(n));
    Steps(0.2f);
    DragHand* hand = e.GetScene().FindObjectOfType<DragHand>();
    handHint* hint = e.GetScene().FindObjectOfType<handHint>(true);
    std::vector<glm::vec3> route;
    if (hint)
      for (Transform* c : hint->GetTransform().Children()) route.push_back(c->Position());
    if (!hand || route.size() < 2) return;
    finger_ = hand->GetTransform().Position();
    finger_.z = 0;
    Press();
    // Along the path up to its last bend, where the arm is wound but the target not yet reached.
    for (size_t i = 0; i + 1 < route.size(); ++i) {
      glm::vec3 to{route[i].x, route[i].y, 0};
      while (glm::length(to - finger_) > 1e-4f) {
        glm::vec3 gap = to - finger_;
        finger_ += glm::normalize(gap) * std::min(glm::length(gap), 6.0f * kFrame);
        Move();
        e.Step(kFrame);
      }
    }
    centre_ = finger_;
    // Still playing, and the arm really wound: more than its one straight piece.
    pieces_ = hand->hand ? static_cast<int>(hand->hand->GetTransform().ChildCount()) : 0;
    ready_ = hand->Outcome() == DragHand::HandOutcome::None && pieces_ > 1;
  }

  bool Ready() const { return ready_; }
  int Pieces() const { return pieces_; }
  // One frame with the finger circling gently where it is, the arm held wound.
  void Frame() {
    phase_ += 0.05f;
    finger_ = centre_ + glm::vec3(std::cos(phase_), std::sin(phase_), 0) * 0.3f;
    Move();
    E().Step(kFrame);
  }

 private:
  Engine& E() { return *host_->GetEngine(); }
  void Steps(float seconds) {
    for (float t = 0; t < seconds; t += kFrame) E().Step(kFrame);
  }
  void Press() {
    glm::vec2 p = host_->GetInput()->WorldToScreen(finger_);
    host_->GetInput()->InjectPress(p.x, p.y);
    E().Step(kFrame);
  }
  void Move() {
    glm::vec2 p = host_->GetInput()->WorldToScreen(finger_);
    host_->GetInput()->InjectMove(p.x, p.y);
  }

  test::TempFolder profile_;  // declared first: removed after the host has gone
  std::unique_ptr<SceneHost> host_;
  glm::vec3 finger_{0.0f}, centre_{0.0f};
  float phase_ = 0;
  int pieces_ = 0;
  bool ready_ = false;
};

// state.range(0): the level; state.range(1): 1 to draw each frame too.
void BM_LevelDragFrame(benchmark::State& state) {
  DraggedLevel level(static_cast<int>(state.range(0)), state.range(1) != 0);
  if (!level.Ready()) {
    state.SkipWithError("the level has no hand or hint path, lost on the way, or its arm is not wound");
    return;
  }
  using Clock = std::chrono::steady_clock;
  double seconds = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    level.Frame();
    seconds += std::chrono::duration<double>(Clock::now() - t0).count();
  }
  state.counters["arm_pieces"] = level.Pieces();
  state.counters["share_of_16.7ms_%"] = 100.0 * seconds / static_cast<double>(state.iterations()) / kFrameBudget;
}
// lv20 (laser, switch, saw on a rail, blinking spark, collector) and lv7 (two
// spinning saws, the arm wound round two posts) are the busiest scenes.
BENCHMARK(BM_LevelDragFrame)->Args({20, 0})->Args({7, 0})->Args({20, 1})->Unit(benchmark::kMicrosecond);

void BM_LevelBotAllTwenty(benchmark::State& state) {
  BotOptions o;
  for (int n = 1; n <= 20; ++n) o.levels.push_back(n);
  int failed = 0;
  for (auto _ : state) {
    std::ostringstream out;
    failed += RunBot(o, out);
  }
  if (failed) state.SkipWithError("a level was not won");
}
BENCHMARK(BM_LevelBotAllTwenty)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace yoink
