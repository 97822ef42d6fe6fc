#pragma once
// What a physics contact tells the components of both objects involved.
// Filled by the physics module after each step; the core only delivers it.

#include "engine/core/ref.h"

#include <glm/vec3.hpp>

#include <array>

namespace yoink {

class GameObject;
class Component;

struct Contact {
  Ref<GameObject> other;         // the other object (its tag and name are what the game tests)
  Ref<Component> otherCollider;  // the other object's collider component
  Ref<Component> ownCollider;    // this object's collider that was touched
  std::array<glm::vec3, 2> points{};  // contact points in world space (collision enter only)
  int pointCount = 0;
  glm::vec3 normal{0.0f};
  bool is2D = false;
};

}  // namespace yoink
