// What the largest level costs: loading it (parse, validate, build every
// object and component, nested prefabs included) as a ratio to parsing its
// JSON alone, and one frame of it while the player drags with the arm wound,
// as a share of a 60 Hz frame (16.7 ms), with no renderer.
//
//   yoink_bench --benchmark_filter=LargestLevel

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/resources/resources.h"
#include "engine/scenario/game_host.h"
#include "game/bot/lone_level_host.h"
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
#include <fstream>
#include <sstream>
#include <vector>

namespace yoink {
namespace {

namespace fs = std::filesystem;
constexpr float kStep = 1.0f / 60.0f;
constexpr double kBudget = 1.0 / 60.0;

// The biggest level file the game can load: Level/ and BalancedLevels/.
struct Largest {
  std::string resource, file, text;
};
const Largest& LargestLevel() {
  static const Largest l = [] {
    Largest best;
    uintmax_t size = 0;
    for (const char* folder : {"Level", "BalancedLevels"}) {
      std::error_code ec;
      for (const auto& e : fs::directory_iterator(fs::path(YOINK_CONTENT_DIR) / folder, ec)) {
        if (e.path().extension() != ".json" || e.file_size() <= size) continue;
        size = e.file_size();
        best.file = e.path().string();
        best.resource = std::string(folder) + "/" + e.path().stem().string();
      }
    }
    std::ifstream in(best.file);
    std::stringstream ss;
    ss << in.rdbuf();
    best.text = ss.str();
    return best;
  }();
  return l;
}

std::unique_ptr<SceneHost> Boot(const fs::path& profile) {
  fs::create_directories(profile);
  BootSettings s;
  s.profileDir = profile.string();
  s.withRenderer = false;
  return BootLoneLevelHost(s);
}

double Seconds(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Parse alone vs parse + build, measured in the same loop so the ratio holds on a noisy machine.
void BM_LargestLevelLoadVsParse(benchmark::State& state) {
  const Largest& l = LargestLevel();
  if (l.text.empty()) {
    state.SkipWithError("no level files");
    return;
  }
  test::TempFolder profile("yoink-level-load-bench");
  auto host = Boot(profile.Path());
  Engine& e = *host->GetEngine();
  double parse = 0, load = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    nlohmann::json doc = Resources::ParseJson(l.text, l.file);
    benchmark::DoNotOptimize(doc);
    parse += Seconds(t0);
    t0 = std::chrono::steady_clock::now();
    GameObject* root = e.GetResources().InstantiateJson(Resources::ParseJson(l.text, l.file), l.file);
    load += Seconds(t0);
    state.PauseTiming();
    e.GetScene().Destroy(root);
    e.Step(kStep);
    state.ResumeTiming();
  }
  const double n = static_cast<double>(state.iterations());
  state.SetLabel(l.resource);
  state.counters["parse_us"] = 1e6 * parse / n;
  state.counters["load_us"] = 1e6 * load / n;
  state.counters["load_to_parse"] = load / parse;
}
BENCHMARK(BM_LargestLevelLoadVsParse)->Unit(benchmark::kMicrosecond);

// One frame of the largest level, the finger down near the end of its hint path
// and circling gently there, the arm wound round what the path goes round.
void BM_LargestLevelDragFrame(benchmark::State& state) {
  const Largest& l = LargestLevel();
  test::TempFolder profile("yoink-level-drag-bench");
  auto host = Boot(profile.Path());
  Engine& e = *host->GetEngine();
  e.GetResources().Instantiate(l.resource);
  for (float t = 0; t < 0.2f; t += kStep) e.Step(kStep);
  DragHand* hand = e.GetScene().FindObjectOfType<DragHand>();
  handHint* hint = e.GetScene().FindObjectOfType<handHint>(true);
  std::vector<glm::vec3> route;
  if (hint)
    for (Transform* c : hint->GetTransform().Children()) route.push_back(c->Position());
  if (!hand || route.size() < 2) {
    state.SkipWithError("the largest level has no hand or hint path");
    return;
  }
  Input& in = *host->GetInput();
  glm::vec3 finger = hand->GetTransform().Position();
  finger.z = 0;
  auto move = [&](bool press) {
    glm::vec2 p = in.WorldToScreen(finger);
    if (press) in.InjectPress(p.x, p.y);
    else in.InjectMove(p.x, p.y);
  };
  move(true);
  e.Step(kStep);
  for (size_t i = 0; i + 1 < route.size(); ++i) {
    glm::vec3 to{route[i].x, route[i].y, 0};
    while (glm::length(to - finger) > 1e-4f) {
      glm::vec3 gap = to - finger;
      finger += glm::normalize(gap) * std::min(glm::length(gap), 6.0f * kStep);
      move(false);
      e.Step(kStep);
    }
  }
  if (hand->Outcome() != DragHand::HandOutcome::None) {
    state.SkipWithError("the level ended on the way along its hint path");
    return;
  }
  const glm::vec3 centre = finger;
  float phase = 0;
  double seconds = 0;
  for (auto _ : state) {
    phase += 0.05f;
    finger = centre + glm::vec3(std::cos(phase), std::sin(phase), 0) * 0.3f;
    auto t0 = std::chrono::steady_clock::now();
    move(false);
    e.Step(kStep);
    seconds += Seconds(t0);
  }
  state.SetLabel(l.resource);
  state.counters["share_of_16.7ms_%"] = 100.0 * seconds / static_cast<double>(state.iterations()) / kBudget;
}
BENCHMARK(BM_LargestLevelDragFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace yoink
