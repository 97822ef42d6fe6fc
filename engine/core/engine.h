#pragma once
// The engine context: the one object through which components reach the engine's
// services (log, time, scene, routines, invokes, tweens, resources, preferences,
// clock, random numbers, and the platform systems that register with it), and the
// frame driver that steps them in a fixed order:
//
//   systems' BeginFrame (input) -> pending Starts -> fixed steps (FixedUpdate,
//   then each system's FixedStep: physics step and contact callbacks) -> pending
//   Starts -> Update -> invokes and routines -> tweens -> LateUpdate ->
//   systems' Render -> end-of-frame destruction -> systems' EndFrame.
//
// Headless runs call Step with a fixed delta, so they are deterministic.

#include "engine/core/callback.h"
#include "engine/core/clock.h"
#include "engine/core/component_registry.h"
#include "engine/core/invoker.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"

#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace yoink {

class TweenManager;
class Resources;
class PreferenceStore;

// A platform module that takes part in the frame (physics, input, rendering, audio).
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void BeginFrame() {}
  virtual void FixedStep() {}
  virtual void Render() {}
  virtual void EndFrame() {}
};

struct EngineOptions {
  bool logToStderr = true;
  std::string logFile;          // empty: no log file
  std::string contentDir;       // empty: the process's content folder (DefaultContentDir)
  uint64_t seed = 12345;
  float fixedDeltaTime = 0.02f;
  int maxFixedStepsPerFrame = 8;
};

class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  Log& GetLog() { return log_; }
  Time& GetTime() { return time_; }
  const Time& GetTime() const { return time_; }
  Scene& GetScene() { return *scene_; }
  Routines& GetRoutines() { return routines_; }
  Invoker& GetInvoker() { return invoker_; }
  TweenManager& Tweens() { return *tweens_; }
  Resources& GetResources() { return *resources_; }
  ComponentRegistry& Components() { return components_; }
  Clock& GetClock() { return clock_; }
  Random& GetRandom() { return random_; }
  const EngineOptions& Options() const { return options_; }

  // The preference store is opened by the front end (it knows the profile folder).
  // The engine does not own it; it must outlive the engine's use of it.
  void SetPreferences(PreferenceStore* store) { prefs_ = store; }
  PreferenceStore* Preferences() const { return prefs_; }

  // Platform systems, owned by the engine, stepped in the order added.
  template <typename T>
  T& AddSystem(std::unique_ptr<T> system) {
    T& ref = *system;
    systemsByType_[std::type_index(typeid(T))] = system.get();
    systems_.push_back(std::move(system));
    return ref;
  }
  template <typename T>
  T* GetSystem() const {
    auto it = systemsByType_.find(std::type_index(typeid(T)));
    return it == systemsByType_.end() ? nullptr : static_cast<T*>(it->second);
  }

  // Runs one frame of `unscaledDelta` real seconds.
  void Step(float unscaledDelta);
  // Runs frames of `delta` until `seconds` of unscaled time have passed.
  void Run(float seconds, float delta = 1.0f / 60.0f);

  // Set by whoever wants the app to end (a quit button, the window closing).
  void RequestQuit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }

  // The address the app was launched with (a deep link), or "".
  const std::string& AbsoluteURL() const { return absoluteURL_; }
  void SetAbsoluteURL(std::string url) { absoluteURL_ = std::move(url); }

  // The app is closing the way a player closes it (not a kill): the front end calls
  // NotifyApplicationQuit once, while the scene still exists, so components can save
  // what they keep in memory. Subscribers add themselves to OnApplicationQuit().
  Callback<>& OnApplicationQuit() { return onApplicationQuit_; }
  void NotifyApplicationQuit() { onApplicationQuit_(); }
  // The engine is going (quit or kill): the host calls NotifyShutdown once, after the
  // scene's objects are gone and before the preference store closes, so whatever
  // holds on to the store (the game's settings) lets go of it.
  Callback<>& OnShutdown() { return onShutdown_; }
  void NotifyShutdown() { onShutdown_(); }

 private:
  EngineOptions options_;
  Log log_;
  Time time_;
  Clock clock_;
  Random random_;
  ComponentRegistry components_;
  Routines routines_;
  Invoker invoker_;
  std::unique_ptr<TweenManager> tweens_;
  std::unique_ptr<Resources> resources_;
  PreferenceStore* prefs_ = nullptr;
  std::vector<std::unique_ptr<EngineSystem>> systems_;
  std::unordered_map<std::type_index, EngineSystem*> systemsByType_;
  double fixedAccumulator_ = 0;
  bool quitRequested_ = false;
  Callback<> onApplicationQuit_;
  Callback<> onShutdown_;
  std::string absoluteURL_;
  // Last: the scene goes first, while every service its objects use still exists.
  std::unique_ptr<Scene> scene_;
};

}  // namespace yoink
