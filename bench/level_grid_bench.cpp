// The real level grid (the ListLevel prefab of the main scene): building its 780
// cells when it first opens, one culling pass after a scroll (which cells are in
// view and drawn), and one whole frame while the grid scrolls.

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/resources/resources.h"
#include "engine/scenario/game_host.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_system.h"
#include "game/flow/section_settings.h"
#include "game/game_components.h"
#include "game/ui/list_level.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace yoink {
namespace {

struct GridScene {
  std::string dir;
  std::unique_ptr<SceneHost> host;
  ListLevel* grid = nullptr;

  explicit GridScene(bool withRenderer) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::string pattern = (std::filesystem::temp_directory_path() / "yoink-grid-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
    dir = pattern;
    host = std::make_unique<SceneHost>([](Engine& e) { RegisterGameComponents(e.Components()); });
    BootSettings s;
    s.profileDir = dir;
    s.logToStderr = false;
    s.withAudio = false;
    s.withRenderer = withRenderer;
    host->Boot(s);
    Engine& e = *host->GetEngine();
    SectionSettings::Bind(e.Preferences());
    SectionSettings::SetLastLevel(400);
    SectionSettings::SetCurrentLevel(400);
    GameObject* canvas = CreateUiObject(e.GetScene(), "Canvas", nullptr);
    canvas->AddComponent<CanvasScaler>();
    canvas->AddComponent<Canvas>();
    grid = e.GetResources().Instantiate("Prefabs/UI/ListLevel", canvas)->GetComponent<ListLevel>();
  }
  ~GridScene() {
    host.reset();
    SectionSettings::Bind(nullptr);
    std::filesystem::remove_all(dir);
  }
  Engine& E() { return *host->GetEngine(); }
};

void BM_LevelGridFirstOpen(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto scene = std::make_unique<GridScene>(false);
    state.ResumeTiming();
    scene->grid->OnOpen(false);  // builds the 780 cells and centres on level 400
    scene->E().Step(1.0f / 60.0f);
    state.PauseTiming();
    scene.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LevelGridFirstOpen)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_LevelGridCullingPass(benchmark::State& state) {
  GridScene scene(false);
  scene.grid->OnOpen(false);
  scene.E().Step(1.0f / 60.0f);
  float pos = 0.5f;
  for (auto _ : state) {
    pos = pos > 0.9f ? 0.1f : pos + 0.01f;
    scene.grid->scrollRect->SetVerticalNormalizedPosition(pos);
    scene.grid->OnChangeValue();
  }
}
BENCHMARK(BM_LevelGridCullingPass)->Unit(benchmark::kMicrosecond);

// Game, UI and the headless drawing of one 1080x1920 frame while the grid scrolls.
void BM_LevelGridScrollFrame(benchmark::State& state) {
  GridScene scene(true);
  scene.grid->OnOpen(false);
  scene.E().Step(1.0f / 60.0f);
  float pos = 0.5f;
  for (auto _ : state) {
    pos = pos > 0.9f ? 0.1f : pos + 0.002f;
    scene.grid->scrollRect->SetVerticalNormalizedPosition(pos);
    scene.E().Step(1.0f / 60.0f);
  }
}
BENCHMARK(BM_LevelGridScrollFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace yoink
