// Start-up to the first presented frame: the headless game (engine, input,
// renderer at 1080x1920, silent audio, the profile's preference store, one frame)
// against a bare SDL program that opens a window on the dummy driver with a
// software renderer and presents once. The ratio is the figure to watch.

#include "engine/core/engine.h"
#include "engine/scenario/game_host.h"
#include "game/flow/section_settings.h"
#include "game/game_components.h"
#include "game/publisher_sdk/services_boot.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace yoink {
namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

// Returns the seconds to the first present.
double BareSdlStart() {
  auto t0 = Clock::now();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) throw std::runtime_error(SDL_GetError());
  SDL_Window* w = SDL_CreateWindow("bare", 0, 0, 1080, 1920, 0);
  SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE) : nullptr;
  if (!r) throw std::runtime_error(SDL_GetError());
  SDL_SetRenderDrawColor(r, 0xFF, 0xF6, 0xE5, 0xFF);
  SDL_RenderClear(r);
  SDL_RenderPresent(r);
  double s = Seconds(t0);
  SDL_DestroyRenderer(r);
  SDL_DestroyWindow(w);
  SDL_Quit();
  return s;
}

struct Profile {
  Profile() {
    std::string pattern = (std::filesystem::temp_directory_path() / "yoink-startup-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
    dir = pattern;
  }
  ~Profile() { std::filesystem::remove_all(dir); }
  std::string dir;
};

double GameStart(SceneHost& host, const BootSettings& settings) {
  auto t0 = Clock::now();
  host.Boot(settings);
  host.GetEngine()->Step(1.0f / 60.0f);
  double s = Seconds(t0);
  host.Quit();
  return s;
}

void BM_BareSdlStart(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  for (auto _ : state) state.SetIterationTime(BareSdlStart());
}
BENCHMARK(BM_BareSdlStart)->UseManualTime()->Unit(benchmark::kMillisecond);

// Each iteration times both, back to back, so the ratio holds on a busy machine.
void TimeAgainstBareSdl(benchmark::State& state, SceneHost& host, const BootSettings& settings) {
  GameStart(host, settings);  // the first launch creates the profile; later ones open it
  double bare = 0, game = 0;
  for (auto _ : state) {
    bare += BareSdlStart();
    double g = GameStart(host, settings);
    game += g;
    state.SetIterationTime(g);
  }
  state.counters["bare_sdl_ms"] = benchmark::Counter(bare * 1000.0 / static_cast<double>(state.iterations()));
  state.counters["ratio_to_bare_sdl"] = benchmark::Counter(bare > 0 ? game / bare : 0);
}

void BM_HeadlessGameStart(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  Profile profile;
  SceneHost host;
  BootSettings settings;
  settings.profileDir = profile.dir;
  settings.logToStderr = false;
  TimeAgainstBareSdl(state, host, settings);
}
BENCHMARK(BM_HeadlessGameStart)->UseManualTime()->Unit(benchmark::kMillisecond);

// The real game: its components, the publisher services and the main scene with
// every manager and screen, to its first frame. The profile never answers the
// consent question, so that frame shows the consent dialog over the scene.
void BM_MainSceneStart(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  Profile profile;
  SceneHost host([](Engine& e, const BootSettings& b) {
    RegisterGameComponents(e.Components());
    SectionSettings::Bind(e.Preferences());
    e.OnShutdown() += Callback<>([] { SectionSettings::Bind(nullptr); });
    InstallPublisherServices(e, b, Clock::now());
  });
  BootSettings settings;
  settings.profileDir = profile.dir;
  settings.logToStderr = false;
  settings.scene = "Scenes/Main";
  TimeAgainstBareSdl(state, host, settings);
}
BENCHMARK(BM_MainSceneStart)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace yoink
