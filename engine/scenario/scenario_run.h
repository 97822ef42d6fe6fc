#pragma once
// ScenarioRun: plays one scenario script against a GameHost, headless, like a
// player would: checks every line first (unknown commands, malformed arguments),
// then runs them in order at a fixed frame delta, stopping at the first line
// that fails. Messages read "FILE:LINE: <line>: expected X, found Y".
//
// It is also the context the commands work in (scenario_commands.h): the boot
// settings for the next boot, the running game, the profile's preferences, and
// the scripted pointer.
//
//   SceneHost host([](Engine& e) { e.Components().Register<MyThing>(); });
//   ScenarioCommands commands;
//   AddStandardCommands(commands);
//   ScenarioRun run(host, commands, {});
//   int exitCode = run.RunFile("tests/scenarios/drag.txt");  // 0: every line held

#include "engine/core/log.h"
#include "engine/scenario/game_host.h"
#include "engine/scenario/scenario_commands.h"
#include "engine/scenario/script.h"

#include <glm/vec2.hpp>

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace yoink {

class Engine;
class GameObject;
class Input;
class PreferenceStore;

struct ScenarioOptions {
  // The profile folder; empty: a fresh temporary folder, removed when the run ends.
  std::string profileDir;
  std::string contentDir;  // empty: the process's content folder (DefaultContentDir)
  std::string scene;       // the scene every boot opens, until a script names one ("" none)
  float frameDelta = 1.0f / 60.0f;
  uint64_t seed = 12345;
  bool logToStderr = false;  // the game's log lines on stderr too
  std::string url;               // launch URL for every boot, until a script sets one
  nlohmann::json remoteConfig = nlohmann::json::object();
  std::string remoteConfigFile;  // the file remoteConfig was read from, if any
  std::ostream* report = nullptr;  // where failures are written; null: stderr
};

class ScenarioRun {
 public:
  ScenarioRun(GameHost& host, const ScenarioCommands& commands, ScenarioOptions options);
  // Ends a game still running (as a quit) and removes a temporary profile.
  ~ScenarioRun();
  ScenarioRun(const ScenarioRun&) = delete;
  ScenarioRun& operator=(const ScenarioRun&) = delete;

  // Checks and runs a script. Returns the exit code: 0 when every line held,
  // 1 when a line was malformed or failed (the messages are in Errors()).
  // A run object plays one script.
  int RunFile(const std::string& path);
  int RunText(std::string_view text, const std::string& fileLabel);
  const std::vector<std::string>& Errors() const { return errors_; }

  // ---- for commands
  GameHost& Host() { return host_; }
  const ScenarioCommands& Commands() const { return commands_; }
  const ScenarioOptions& Options() const { return options_; }
  BootSettings& Settings() { return settings_; }
  const std::string& ProfileDir() const { return settings_.profileDir; }
  bool Running() const;
  // The running game; throws ScenarioError when none runs.
  Engine& GameEngine();
  Input& GameInput();
  // The profile's store: the running game's, or one opened between boots.
  PreferenceStore& Prefs();

  void Boot();
  void Quit();
  void Kill();
  // Empties the profile (the game must not be running).
  void FreshProfile();

  // Runs frames at the fixed delta. Stops early (without error) if the game quits.
  void Frames(int count);
  int FramesFor(double seconds) const;

  // The scripted pointer, in screen pixels. Each call runs at least one frame;
  // a move over `frames` frames moves a little every frame.
  void PointerPress(glm::vec2 screen);
  void PointerMove(glm::vec2 screen, int frames);
  void PointerRelease();
  glm::vec2 PointerScreen() const { return pointer_; }
  bool PointerHeld() const { return pointerHeld_; }
  glm::vec2 CanvasToScreen(glm::vec2 canvas);

  // The active object called NAME (or at path "/A/B"), or for "tag:TAG" the active
  // object with that tag nearest the pointer. Null when there is none.
  GameObject* FindTarget(std::string_view nameOrTag);
  // Screen position of an object, through the registered locators.
  std::optional<glm::vec2> ScreenPositionOf(GameObject& obj);
  // The active button labelled `label`, through the registered finders.
  GameObject* FindButton(std::string_view label);

  // Every log line written by the game since the run started (all boots).
  const std::vector<LogLine>& LogLines();
  // What commands keep for the length of the run, each under its own key (a game's
  // expectation notes here where a file stood at the first boot).
  nlohmann::json& CommandState() { return commandState_; }
  // How many times the game was booted in this run.
  int Boots() const { return boots_; }

  // The file and line being run, for messages.
  const std::string& File() const { return file_; }
  int Line() const { return line_; }

 private:
  int Run(const ParsedScript& script);
  void SaveCapturedLines();

  GameHost& host_;
  const ScenarioCommands& commands_;
  ScenarioOptions options_;
  BootSettings settings_;
  std::string tempProfile_;
  Log ownLog_;
  std::unique_ptr<PreferenceStore> betweenBoots_;
  std::unique_ptr<LogCapture> capture_;
  std::vector<LogLine> lines_;     // from earlier boots
  std::vector<LogLine> combined_;  // lines_ and the running game's
  std::string file_;
  int line_ = 0;
  std::vector<std::string> errors_;
  glm::vec2 pointer_{0.0f};
  bool pointerHeld_ = false;
  nlohmann::json commandState_ = nlohmann::json::object();
  int boots_ = 0;
};

}  // namespace yoink
