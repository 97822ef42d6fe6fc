#pragma once
// A headless engine with the Physics system, and small builders for test scenes.

#include "engine/core/engine.h"
#include "engine/physics/physics.h"

#include <gtest/gtest.h>

#include <string>

namespace yoink::physics_test {

struct PhysicsScene : ::testing::Test {
  EngineOptions Options() {
    EngineOptions o;
    o.logToStderr = false;
    return o;
  }
  Engine engine{Options()};
  Physics& physics = engine.AddSystem(std::make_unique<Physics>(engine));
  Scene& scene = engine.GetScene();

  GameObject* Make(const std::string& name, glm::vec2 at, int layer = 0) {
    GameObject* o = scene.CreateObject(name);
    o->SetLayer(layer);
    o->GetTransform().SetPosition({at.x, at.y, 0.0f});
    return o;
  }
  template <typename C>
  C* Box(const std::string& name, glm::vec2 at, glm::vec2 size, int layer = 0, bool trigger = false) {
    GameObject* o = Make(name, at, layer);
    auto* c = o->AddComponent<C>();
    if constexpr (sizeof(c->size) == sizeof(glm::vec3))
      c->size = glm::vec3(size, 1.0f);
    else
      c->size = size;
    c->isTrigger = trigger;
    return c;
  }
  // One fixed step per frame at the default fixed delta.
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine.Step(engine.GetTime().fixedDeltaTime);
  }
};

}  // namespace yoink::physics_test
