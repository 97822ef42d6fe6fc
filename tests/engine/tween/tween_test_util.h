#pragma once
// Shared pieces of the tween tests: a real engine with a quiet log, a component
// that runs code in a chosen phase of the frame, and a colour target.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/color_target.h"
#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/tween/tween_manager.h"

namespace yoink::tween_test {

// Runs the given code in Update or LateUpdate (the phases around the tween phase).
class FrameHook : public Component {
  YOINK_COMPONENT(FrameHook)

 public:
  std::function<void()> update;
  std::function<void()> lateUpdate;
  void Update() override {
    if (update) update();
  }
  void LateUpdate() override {
    if (lateUpdate) lateUpdate();
  }
};

// Stands in for a sprite: something with a colour.
class Tint : public Component, public ColorTarget {
  YOINK_COMPONENT(Tint)

 public:
  Color color = Color::White();
  Color GetColor() const override { return color; }
  void SetColor(const Color& c) override { color = c; }
};

inline EngineOptions QuietOptions(uint64_t seed = 12345) {
  EngineOptions o;
  o.logToStderr = false;
  o.seed = seed;
  return o;
}

class TweenFixture : public ::testing::Test {
 protected:
  TweenFixture() : engine(QuietOptions()) {}

  TweenManager& Tweens() { return engine.Tweens(); }
  GameObject* Make(const std::string& name, glm::vec3 localPosition = {}) {
    GameObject* o = engine.GetScene().CreateObject(name);
    o->GetTransform().SetLocalPosition(localPosition);
    return o;
  }
  float X(GameObject* o) const { return o->GetTransform().LocalPosition().x; }
  void Step(int frames = 1, float dt = kDt) {
    for (int i = 0; i < frames; ++i) engine.Step(dt);
  }

  // A quarter second per frame keeps the instants the tests name exact in binary.
  static constexpr float kDt = 0.25f;
  Engine engine;
};

}  // namespace yoink::tween_test
