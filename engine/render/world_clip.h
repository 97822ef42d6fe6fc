#pragma once
// WorldClip: clips the drawing of its object's world drawables and of all their
// descendants' to a rectangle of the world (`min`..`max`, in world units), as a
// picture frame shows only what lies inside it. The nearest enabled WorldClip
// above a drawable applies; a disabled one clips nothing.

#include "engine/core/component.h"

#include <glm/vec2.hpp>

namespace yoink {

class WorldClip : public Component {
  YOINK_COMPONENT(WorldClip)
 public:
  static void Describe(TypeBuilder<WorldClip>& t);

  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};

  // The clip of the nearest enabled WorldClip on `obj` or above it, or null.
  static const WorldClip* Above(const GameObject& obj);
  // Whether any WorldClip is enabled at all (the renderer skips the search otherwise).
  static bool AnyEnabled() { return enabledCount_ > 0; }

  void OnEnable() override { ++enabledCount_; }
  void OnDisable() override { --enabledCount_; }

 private:
  static inline int enabledCount_ = 0;
};

}  // namespace yoink
