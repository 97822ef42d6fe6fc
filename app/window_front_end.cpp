// The window a player plays in: resizable, portrait, letterboxed by the renderer,
// mouse and touch, paused while it has no focus, remembering its size. With
// --frames it closes itself after that many frames (and --screenshot saves the
// last one), so a run on a display can be checked without a player.

#include "app/focus_pause.h"
#include "app/frame_pacer.h"
#include "app/front_ends.h"

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/renderer.h"
#include "engine/scenario/game_host.h"
#include "game/hand/hint_recorder.h"

#include <SDL.h>

#include <algorithm>
#include <iostream>

namespace yoink {

namespace {

constexpr int kDefaultWidth = 540, kDefaultHeight = 960;  // points
constexpr const char* kWidthKey = "WindowWidth";
constexpr const char* kHeightKey = "WindowHeight";

// The output in pixels and how many pixels a window point holds (HiDPI).
void SyncScreen(Input& input, const Renderer& renderer, SDL_Window* window) {
  glm::ivec2 out = renderer.OutputSize();
  int w = 0, h = 0;
  if (window) SDL_GetWindowSize(window, &w, &h);
  input.SetScreenSize(out.x, out.y, w > 0 ? static_cast<float>(out.x) / static_cast<float>(w) : 1.0f);
}

// Window events after which the window's picture must be drawn again.
bool LosesPicture(Uint8 windowEvent) {
  switch (windowEvent) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
      return true;
    default:
      return false;
  }
}

// The refresh rate of the window's display, or 0 when the display does not say.
int DisplayRate(SDL_Window* window) {
  SDL_DisplayMode mode{};
  if (!window || SDL_GetWindowDisplayMode(window, &mode) != 0) return 0;
  return mode.refresh_rate;
}

// The cover shown the moment the window opens, before sound, the screens and
// the main scene have loaded: the game's cream backdrop and title.
void ShowCover(Engine& engine, Renderer& renderer, std::chrono::steady_clock::time_point launch) {
  const int cover = renderer.AddOverlay(0, [](RenderContext& rc) {
    TextStyle title;
    title.font.size = 190;
    title.font.weight = FontWeight::Bold;
    title.align = TextAlign::Center;
    title.valign = TextVAlign::Middle;
    title.richText = false;
    const glm::vec2 canvas = rc.CanvasSize();
    rc.DrawText("Yoink!", title, {0, canvas.y * 0.4f, canvas.x, canvas.y * 0.2f}, Color::FromBytes(0x3D, 0x2B, 0x4F));
  });
  renderer.Render();
  renderer.RemoveOverlay(cover);
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - launch).count();
  engine.GetLog().Info("cover shown in {:.1f} ms", ms);
}

}  // namespace

int RunWindow(const AppOptions& o, std::chrono::steady_clock::time_point launch) {
  const std::string profile = o.profileDir.empty() ? DefaultProfileDir() : o.profileDir;

  // The size the window had when it was last closed.
  int width = kDefaultWidth, height = kDefaultHeight;
  {
    Log quiet(false);
    PreferenceStore prefs(PrefsPathIn(profile), quiet);
    width = std::clamp(prefs.GetInt(kWidthKey, kDefaultWidth), 90, 8192);
    height = std::clamp(prefs.GetInt(kHeightKey, kDefaultHeight), 160, 8192);
  }

  SceneHost host([&](Engine& e, const BootSettings& b) {
    SetUpGame(e, b, launch);
    e.AddSystem(std::make_unique<FocusPause>(e));
  });
  BootSettings s;
  s.profileDir = profile;
  s.headless = false;
  s.fullscreen = o.fullscreen;
  s.screenWidth = width;
  s.screenHeight = height;
  s.url = o.url;
  s.remoteConfig = o.remoteConfig;
  s.remoteConfigFile = o.remoteConfigFile;
  s.scene = o.authorHint > 0 ? kAuthoringScene : kMainScene;
  // The window is open: the cover shows in it while sound, the screens and the
  // main scene load.
  s.onRendererCreated = [launch](Engine& e, Renderer& r) { ShowCover(e, r, launch); };
  try {
    host.Boot(s);
    if (o.authorHint > 0) StartHintAuthoring(*host.GetEngine(), o.authorHint);
  } catch (const std::exception& e) {
    std::cerr << "yoink: the game did not start: " << e.what() << "\n";
    return 1;
  }
  Engine& engine = *host.GetEngine();
  Input& input = *host.GetInput();
  Renderer& renderer = *host.GetRenderer();
  SDL_Window* window = SDL_GetWindowFromID(renderer.WindowId());
  SyncScreen(input, renderer, window);

  const Uint64 ticksPerSecond = SDL_GetPerformanceFrequency();
  Uint64 last = SDL_GetPerformanceCounter();
  FramePacer pacer;
  pacer.SetDisplayRate(DisplayRate(window));
  const long long frames = o.frames.value_or(-1);  // none given: until the player closes the window
  for (long long frame = 0; !engine.QuitRequested() && (frames < 0 || frame < frames); ++frame) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_QUIT) engine.RequestQuit();
      if (event.type == SDL_WINDOWEVENT) {
        if (LosesPicture(event.window.event)) renderer.RequestRedraw();
        if (event.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED) pacer.SetDisplayRate(DisplayRate(window));
      }
      input.HandleSdlEvent(event);
    }
    SyncScreen(input, renderer, window);

    const Uint64 now = SDL_GetPerformanceCounter();
    engine.Step(static_cast<float>(static_cast<double>(now - last) / static_cast<double>(ticksPerSecond)));
    last = now;

    // Vsync paces presented frames already; frames left undrawn (nothing
    // changed) and displays without vsync are paced here.
    pacer.Wait(std::max(1, engine.GetTime().targetFrameRate));
  }

  int status = 0;
  if (!o.screenshot.empty()) {
    std::string error = host.Screenshot(o.screenshot);
    if (!error.empty()) {
      std::cerr << "yoink: --screenshot " << o.screenshot << ": " << error << "\n";
      status = 1;
    }
  }

  if (window && !(SDL_GetWindowFlags(window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP))) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    if (PreferenceStore* prefs = engine.Preferences(); prefs && w > 0 && h > 0) {
      prefs->SetInt(kWidthKey, w);
      prefs->SetInt(kHeightKey, h);
    }
  }
  host.Quit();
  return status;
}

}  // namespace yoink
