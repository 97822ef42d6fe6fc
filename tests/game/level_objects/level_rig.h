#pragma once
// A headless engine with plane physics (no gravity) and the level objects
// registered, for building small level scenes from JSON. Content comes from the
// test fixtures: sprites "render/Sprites/square" and "render/Sprites/quad", and
// the skeleton "anim/hero" with its "wave" and "idle" animations.

#include "engine/anim/anim_components.h"
#include "engine/core/engine.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_components.h"
#include "engine/render/render_components.h"
#include "engine/resources/resources.h"
#include "game/level_objects/level_objects_components.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <stdexcept>
#include <string>

namespace yoink::level_test {

inline EngineOptions FixtureOptions() {
  EngineOptions o;
  o.logToStderr = false;
  o.contentDir = YOINK_FIXTURES_DIR;
  return o;
}

struct LevelRig {
  Engine engine{FixtureOptions()};
  Physics& physics = engine.AddSystem(std::make_unique<Physics>(engine));
  LogCapture log{engine.GetLog()};
  GameObject* root = nullptr;

  LevelRig() {
    RegisterPhysicsComponents(engine.Components());
    RegisterRenderComponents(engine.Components());
    RegisterAnimComponents(engine.Components());
    RegisterLevelObjectComponents(engine.Components());
    physics.SetGravity({0, 0, 0});
  }
  // Builds a level whose root is named "Level" with these children.
  GameObject* Build(nlohmann::json children) {
    root = engine.GetResources().InstantiateJson({{"name", "Level"}, {"children", std::move(children)}}, "level.json");
    return root;
  }
  // A missing object or component fails the test and ends it there (the throw
  // is reported by the test framework), instead of handing back a null reference.
  GameObject& Obj(const std::string& path) {
    Transform* t = root ? root->GetTransform().Find(path) : nullptr;
    if (!t) Missing("no object at " + path);
    return t->Owner();
  }
  template <typename T>
  T& Get(const std::string& path) {
    T* c = Obj(path).GetComponent<T>();
    if (!c) Missing("no such component on " + path);
    return *c;
  }
  [[noreturn]] static void Missing(const std::string& what) {
    ADD_FAILURE() << what;
    throw std::logic_error(what);
  }
  // Plays frames at 60 fps until `seconds` more of game time have passed.
  void Run(float seconds) { engine.Run(seconds, 1.0f / 60.0f); }
  // Plays frames until the clock reads `t` seconds since the rig was made.
  void RunTo(float t) {
    float left = t - static_cast<float>(engine.GetTime().unscaledTime);
    if (left > 0) Run(left);
  }
};

// An object with a name, a position and components.
inline nlohmann::json Node(const std::string& name, glm::vec2 at = {0, 0}, nlohmann::json components = nlohmann::json::array(),
                           nlohmann::json children = nlohmann::json::array()) {
  return {{"name", name}, {"position", {at.x, at.y}}, {"components", std::move(components)}, {"children", std::move(children)}};
}

}  // namespace yoink::level_test
