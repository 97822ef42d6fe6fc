/*
 * Builds the engine's services, tears them down and advances them frame by frame. Step moves time
 * and the clock first, so the rest of the frame works from the new values, then catches up on
 * fixed steps before the per-frame updates. Run repeats Step with a constant delta.
 */
#include "engine/core/engine.h"

#include "engine/resources/content_dir.h"
#include "engine/resources/resources.h"
#include "engine/tween/tween_manager.h"

#include <algorithm>

namespace yoink {

Engine::Engine(EngineOptions options)
    : options_(std::move(options)),
      log_(options_.logToStderr, options_.logFile),
      random_(options_.seed),
      routines_(time_, log_),
      invoker_(time_, log_) {
  time_.fixedDeltaTime = options_.fixedDeltaTime;
  tweens_ = std::make_unique<TweenManager>(*this);
  resources_ = std::make_unique<Resources>(*this, options_.contentDir.empty() ? DefaultContentDir() : options_.contentDir);
  scene_ = std::make_unique<Scene>(*this);
}

Engine::~Engine() {
  // Quitting: objects get their OnDisable and OnDestroy while every service is alive.
  scene_->Clear();
  // Comes after Clear because reset() empties the pointer first, and GetScene() dereferences it.
  scene_.reset();
}

void Engine::Step(float unscaledDelta) {
  unscaledDelta = std::max(0.0f, unscaledDelta);
  ++time_.frameCount;
  time_.unscaledDeltaTime = unscaledDelta;
  time_.unscaledTime += unscaledDelta;
  // Only scaled time is capped after a long frame; unscaled time takes the full delta.
  float scaled = std::min(unscaledDelta, time_.maximumDeltaTime) * std::max(0.0f, time_.timeScale);
  time_.deltaTime = scaled;
  time_.time += scaled;
  clock_.Tick(time_.unscaledTime);

  for (auto& s : systems_) s->BeginFrame();
  scene_->RunPendingStarts();

  fixedAccumulator_ += scaled;
  int steps = 0;
  // With a 0.02 step, 0.05 of scaled time runs two steps and carries 0.01 over. The 1e-9 absorbs
  // rounding error.
  while (fixedAccumulator_ + 1e-9 >= time_.fixedDeltaTime && time_.fixedDeltaTime > 0) {
    fixedAccumulator_ -= time_.fixedDeltaTime;
    if (++steps > options_.maxFixedStepsPerFrame) {
      fixedAccumulator_ = 0;  // a long stall: drop the backlog rather than spiral
      break;
    }
    time_.inFixedStep = true;
    time_.fixedTime += time_.fixedDeltaTime;
    float frameDelta = time_.deltaTime;
    // Code run inside the step reads the fixed step as deltaTime; the frame's value is put back
    // afterwards.
    time_.deltaTime = time_.fixedDeltaTime;
    scene_->RunFixedUpdate();
    for (auto& s : systems_) s->FixedStep();
    time_.deltaTime = frameDelta;
    time_.inFixedStep = false;
    scene_->RunPendingStarts();
  }

  scene_->RunPendingStarts();
  scene_->RunUpdate();
  invoker_.Step();
  routines_.Step();
  tweens_->Update(time_.deltaTime, time_.unscaledDeltaTime);
  scene_->RunLateUpdate();
  for (auto& s : systems_) s->Render();
  scene_->FlushDestroyed();
  for (auto& s : systems_) s->EndFrame();
}

void Engine::Run(float seconds, float delta) {
  double end = time_.unscaledTime + seconds - 1e-9;
  while (time_.unscaledTime < end) Step(delta);
}

}  // namespace yoink
