#pragma once
// The arm's obstacles in a real scene: the solid, enabled plane colliders
// (box, sphere/circle, capsule, polygon) of the engine's Physics system, on the
// rope's layer mask, found through the plane world's broad phase. Triggers are
// not obstacles (the arm passes over targets and trap sensors), nor are the 2D
// world's colliders. Shapes are taken from the collider fields and the object's
// transform exactly as physics builds them, so the arm bends where the hand is
// stopped.

#include "engine/rope/rope_obstacles.h"

#include <vector>

namespace yoink {

class Engine;
class Physics;
class Collider;

class PhysicsRopeObstacles : public RopeObstacleSource {
 public:
  // The engine must have a Physics system; it is looked up on each update.
  explicit PhysicsRopeObstacles(Engine& engine) : engine_(engine) {}

  void BeginUpdate() override;
  void Collect(uint32_t layerMask, const RopeBox& box, int circleSegments, RopeObstacleSet& out) override;

 private:
  void AddShape(const Collider& c, int circleSegments, RopeObstacleSet& out);

  Engine& engine_;
  std::vector<const void*> seen_;   // colliders already added by this query (one per collider)
  std::vector<glm::vec2> outline_;
};

}  // namespace yoink
