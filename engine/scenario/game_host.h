#pragma once
// GameHost: how a front end (the app, a scenario run, a benchmark) starts and
// stops the game, without knowing what the game is. A boot builds a new engine
// with its systems on a profile folder; quit ends it the way a player closing
// the app would; kill drops it without the quit path. A later boot is a new
// launch on the same profile.
//
// SceneHost is the engine's own host: an engine with input, a renderer (headless
// unless told otherwise), audio (silent when headless) and the UI, every engine
// component type registered, the profile's preference store, and one scene prefab.
// The game supplies its own host (or a setup hook) to register its components and
// open its first scene.

#include "engine/core/clock.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace yoink {

class Engine;
class Input;
class PreferenceStore;
class Renderer;
class ScreenView;

struct BootSettings {
  std::string profileDir;        // the preference store is profileDir/prefs.db
  std::string contentDir;        // empty: the process's content folder (DefaultContentDir)
  std::string logFile;           // empty: profileDir/yoink.log
  bool logToStderr = true;
  bool headless = true;
  bool fullscreen = false;
  bool withRenderer = true;      // false: no pictures (fastest)
  bool drawEveryFrame = true;    // headless: false draws only for screenshots
  bool withAudio = true;         // silent when headless
  int screenWidth = 1080;        // headless output pixels, or window points
  int screenHeight = 1920;
  uint64_t seed = 12345;
  std::optional<LocalDateTime> clock;  // the local time at boot; unset: the system clock
  std::string url;                     // the launch URL (deep link), for the game
  nlohmann::json remoteConfig = nlohmann::json::object();  // remote configuration, for the game
  std::string remoteConfigFile;        // the file those values came from (--remote-config), for the game
  std::string adsMode;                 // how the game's rewarded videos behave (a script's `ads`); empty: its own setting
  std::string scene;                   // resource path of the scene prefab; empty: none
  // Called on the new engine before anything else uses it (a scenario attaches its
  // log capture here).
  std::function<void(Engine&)> onEngineCreated;
  // Called as soon as the renderer exists (its window open), before sound, the UI,
  // the setup hook and the scene: a window can show a cover while the rest loads.
  std::function<void(Engine&, Renderer&)> onRendererCreated;
  // Called on the engine just before it is destroyed, after the quit path.
  std::function<void(Engine&)> onEngineEnding;
};

class GameHost {
 public:
  virtual ~GameHost() = default;
  // Starts the game. Throws std::exception (with a message) when it cannot.
  virtual void Boot(const BootSettings& settings) = 0;
  virtual void Quit() = 0;
  virtual void Kill() = 0;
  // The running game's engine, or null.
  virtual Engine* GetEngine() const = 0;
  // The output changed size (pixels).
  virtual void Resize(int width, int height) = 0;
  // Writes the last frame to a PNG; returns the error, or empty on success.
  virtual std::string Screenshot(const std::string& path) = 0;
  // Removes what the game keeps in a profile folder (the game is not running).
  virtual void ClearProfile(const std::string& profileDir);
};

class SceneHost : public GameHost {
 public:
  // `setup` runs on every new engine after its systems exist and before the
  // scene loads (register components, add systems), with the settings of that
  // boot. It may be empty.
  explicit SceneHost(std::function<void(Engine&)> setup = {});
  explicit SceneHost(std::function<void(Engine&, const BootSettings&)> setup);
  ~SceneHost() override;

  void Boot(const BootSettings& settings) override;
  void Quit() override;
  void Kill() override;
  Engine* GetEngine() const override { return engine_.get(); }
  void Resize(int width, int height) override;
  std::string Screenshot(const std::string& path) override;

  Input* GetInput() const { return input_; }
  Renderer* GetRenderer() const { return renderer_; }
  // Runs when a quit ends the game (the app's quit path), before the scene goes.
  void SetOnQuit(std::function<void(Engine&)> onQuit) { onQuit_ = std::move(onQuit); }

 private:
  void Teardown(bool quitPath);

  std::function<void(Engine&, const BootSettings&)> setup_;
  std::function<void(Engine&)> onQuit_;
  std::function<void(Engine&)> onEngineEnding_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<PreferenceStore> prefs_;
  std::unique_ptr<ScreenView> view_;
  Input* input_ = nullptr;
  Renderer* renderer_ = nullptr;
};

// The profile's preference store file and log file.
std::string PrefsPathIn(const std::string& profileDir);
std::string LogPathIn(const std::string& profileDir);
// $XDG_DATA_HOME/yoink, else ~/.local/share/yoink, else ./yoink-profile.
std::string DefaultProfileDir();

}  // namespace yoink
