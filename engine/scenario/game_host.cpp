/*
 * Builds an engine with its systems on a profile folder and takes it down again. Boot makes the
 * folder, engine, preference store and systems, registers the component types, then runs the setup
 * hook and opens the scene, so each stage can use the ones before it. Quit, Kill, the destructor
 * and a failed boot all end in Teardown, after which Boot may be called again. input_ and
 * renderer_ point at systems handed to the engine and are nulled once it is gone.
 */
#include "engine/scenario/game_host.h"

#include "engine/anim/anim_components.h"

#include "engine/audio/audio.h"
#include "engine/audio/audio_components.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/input/renderer_view.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_components.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/render_components.h"
#include "engine/render/renderer.h"
#include "engine/resources/resources.h"
#include "engine/rope/rope_components.h"
#include "engine/tween/tween_animation.h"
#include "engine/ui/ui_system.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace yoink {

namespace fs = std::filesystem;

std::string PrefsPathIn(const std::string& profileDir) { return (fs::path(profileDir) / "prefs.db").string(); }
std::string LogPathIn(const std::string& profileDir) { return (fs::path(profileDir) / "yoink.log").string(); }

std::string DefaultProfileDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // A variable that is set but empty counts as unset. The last fallback is relative to the working
  // directory.
  if (xdg && *xdg) return (fs::path(xdg) / "yoink").string();
  const char* home = std::getenv("HOME");
  if (home && *home) return (fs::path(home) / ".local" / "share" / "yoink").string();
  return "yoink-profile";
}

void GameHost::ClearProfile(const std::string& profileDir) {
  std::string db = PrefsPathIn(profileDir);
  std::error_code ec;
  // The side files go with the database, so none is left beside a new one. A missing file is no
  // error, and other failures are ignored through ec.
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(db + suffix, ec);
}

SceneHost::SceneHost(std::function<void(Engine&)> setup) {
  // Wrapping an empty function would make setup_ look set, and Boot would then throw on calling
  // it.
  if (setup) setup_ = [setup = std::move(setup)](Engine& e, const BootSettings&) { setup(e); };
}

SceneHost::SceneHost(std::function<void(Engine&, const BootSettings&)> setup) : setup_(std::move(setup)) {}

SceneHost::~SceneHost() { Teardown(false); }

void SceneHost::Boot(const BootSettings& s) {
  if (engine_) throw std::runtime_error("the game is already running");
  std::error_code ec;
  fs::create_directories(s.profileDir, ec);
  if (ec) throw std::runtime_error("cannot create the profile folder " + s.profileDir + ": " + ec.message());

  EngineOptions o;
  o.logToStderr = s.logToStderr;
  o.logFile = s.logFile.empty() ? LogPathIn(s.profileDir) : s.logFile;
  o.contentDir = s.contentDir;
  o.seed = s.seed;
  engine_ = std::make_unique<Engine>(o);
  engine_->SetAbsoluteURL(s.url);
  // Stored before the try block, so a boot that fails inside it still reports the engine's end
  // through Teardown.
  onEngineEnding_ = s.onEngineEnding;
  if (s.onEngineCreated) s.onEngineCreated(*engine_);
  try {
    prefs_ = std::make_unique<PreferenceStore>(PrefsPathIn(s.profileDir), engine_->GetLog());
    engine_->SetPreferences(prefs_.get());
    if (s.clock) engine_->GetClock().Set(*s.clock, engine_->GetTime().unscaledTime);

    input_ = &engine_->AddSystem(std::make_unique<Input>(s.screenWidth, s.screenHeight));
    if (s.withRenderer) {
      RendererOptions ro;
      ro.headless = s.headless;
      ro.width = s.screenWidth;
      ro.height = s.screenHeight;
      ro.fullscreen = s.fullscreen;
      // Drawing only on demand is possible only when headless; a window draws every frame whatever
      // the setting.
      ro.drawEveryFrame = s.drawEveryFrame || !s.headless;
      renderer_ = &engine_->AddSystem(Renderer::Create(*engine_, ro));
      if (s.onRendererCreated) s.onRendererCreated(*engine_, *renderer_);
      view_ = std::make_unique<RendererView>(*renderer_);
      input_->SetView(view_.get());
      glm::ivec2 out = renderer_->OutputSize();
      // Output pixels per window point: an output 2160 wide for a screenWidth of 1080 gives 2. A
      // width of zero falls back to 1 instead of dividing by it.
      float ppp = s.screenWidth > 0 ? static_cast<float>(out.x) / static_cast<float>(s.screenWidth) : 1.0f;
      input_->SetScreenSize(out.x, out.y, s.headless ? 1.0f : ppp);
    }
    // Component types are registered even when their system is left out, so the registry is the
    // same with or without a renderer or audio.
    RegisterRenderComponents(engine_->Components());
    if (s.withAudio) {
      AudioOptions ao;
      ao.silent = s.headless;
      engine_->AddSystem(std::make_unique<Audio>(*engine_, ao));
    }
    RegisterAudioComponents(engine_->Components());
    engine_->AddSystem(std::make_unique<Physics>(*engine_));
    RegisterPhysicsComponents(engine_->Components());
    RegisterRopeComponents(engine_->Components());
    RegisterAnimComponents(engine_->Components());
    engine_->Components().Register<TweenAnimation>();
    InstallUi(*engine_);  // after Input and the renderer: it reads the frame's pointer
    if (setup_) setup_(*engine_, s);
    if (!s.scene.empty()) engine_->GetResources().Instantiate(s.scene);
  } catch (...) {
    // Clears the half-built state before passing on the original exception, so the host can boot
    // again.
    Teardown(false);
    throw;
  }
}

void SceneHost::Quit() { Teardown(true); }
void SceneHost::Kill() { Teardown(false); }

void SceneHost::Teardown(bool quitPath) {
  // Makes a second call do nothing, as when the destructor follows Quit.
  if (!engine_) return;
  if (quitPath) {
    // Both quit notices come while the scene's objects still exist; Kill skips them.
    engine_->NotifyApplicationQuit();
    if (onQuit_) onQuit_(*engine_);
  }
  // The objects go first, while the preference store they may write to is open.
  engine_->GetScene().Clear();
  engine_->NotifyShutdown();
  if (onEngineEnding_) onEngineEnding_(*engine_);
  onEngineEnding_ = nullptr;
  if (input_) input_->SetView(nullptr);
  // The engine lets go of the store before it is destroyed, and the store goes before the engine
  // because it was built with the engine's log.
  engine_->SetPreferences(nullptr);
  prefs_.reset();
  engine_.reset();
  view_.reset();
  input_ = nullptr;
  renderer_ = nullptr;
}

void SceneHost::Resize(int width, int height) {
  // A headless picture keeps the size it was made with; the pointer follows the new size.
  if (input_ && !renderer_) input_->SetScreenSize(width, height);
}

std::string SceneHost::Screenshot(const std::string& path) {
  if (!renderer_) return "no renderer in this game";
  return renderer_->CapturePng(path) ? std::string() : "the renderer could not write it (see the log)";
}

}  // namespace yoink
