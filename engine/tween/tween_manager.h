#pragma once
// Runs every tween and sequence once per frame.

namespace yoink {

class Engine;

class TweenManager {
 public:
  explicit TweenManager(Engine& engine) : engine_(engine) {}
  void Update(float deltaTime, float unscaledDeltaTime) {
    (void)deltaTime;
    (void)unscaledDeltaTime;
  }

 private:
  [[maybe_unused]] Engine& engine_;
};

}  // namespace yoink
