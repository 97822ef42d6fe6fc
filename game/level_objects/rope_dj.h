#pragma once
// RopeDJ: a jointed rope in the 2D world, from the object that carries it to
// `connectedObject`. The rope is a chain of fixed points ("RopeElem" children,
// static 2D bodies); the newest one holds the body on a distance joint. When an
// obstacle on `collisionMask` comes between the newest point and the body, a
// hook point is made on the obstacle and the rope goes on from there; when the
// rope straightens out again and the way is clear, the hook is taken away. The
// line renderer on the object draws the rope through its points.

#include "engine/core/component.h"
#include "engine/physics/joints_2d.h"
#include "engine/physics/physics.h"
#include "engine/render/line_renderer.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <vector>

namespace yoink {

class RopeDJ : public Component {
  YOINK_COMPONENT(RopeDJ)
 public:
  // One fixed point of the rope.
  struct Joint {
    Ref<DistanceJoint2D> dj;  // towards the next point (or the body, for the newest)
    Ref<FixedJoint2D> fj;     // set once the rope has been hooked on past this point
  };

  Ref<Rigidbody2D> connectedObject;
  int collisionMask = -1;           // layer bits; -1: every layer
  float collisionTolerance = 1.0f;  // kept clear of casts at both ends of a segment
  float thickness = 0.0f;           // rope radius for circle casts; 0 or less casts thin rays
  std::vector<Joint> joints;        // the rope's start first; made when it starts
  Ref<LineRenderer> lineRenderer;

  static void Describe(TypeBuilder<RopeDJ>& t);

  void Awake() override;
  void Start() override;
  void FixedUpdate() override { CreateNewLink(); }
  void Update() override;

  // Adds a fixed point at `position` (z 0) holding the body; returns its body.
  Rigidbody2D* CreateNewJoint(glm::vec2 position);
  // The wrap and unwrap test of one physics step: at most one change.
  void CreateNewLink();
  // Obstacles between two points, away from both ends, in cast order.
  std::vector<RaycastHit2D> GetHits(glm::vec2 startPos, glm::vec2 endPos);
  // Where a hook goes: the first obstacle seen from the body looking back at `startPos`.
  glm::vec2 GetHookPosition(glm::vec2 startPos);

 private:
  GameObject* BodyObject() const;
};

}  // namespace yoink
