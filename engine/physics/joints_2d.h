#pragma once
// Joints of the 2D world, between the Rigidbody2D on the joint's object and
// `connectedBody` (none: a fixed point in the world at `connectedAnchor`).
//
// A joint needs a Rigidbody2D on its object: one (dynamic) is added when the
// joint wakes on an object without one. The joint exists in the world while it
// is enabled and both bodies exist; disabling it lets the bodies go, enabling it
// again joins them as they are then. Changing `connectedBody` reconnects at the
// next step. Anchors are in each body's local frame.

#include "engine/core/component.h"
#include "engine/physics/rigidbody.h"

#include <glm/vec2.hpp>

namespace yoink {

namespace physics_detail {
class BoxWorld;
struct JointRec;
}

class Joint2D : public Component {
  YOINK_COMPONENT(Joint2D)
 public:
  Ref<Rigidbody2D> connectedBody;
  glm::vec2 anchor{0.0f};
  glm::vec2 connectedAnchor{0.0f};
  // Measure connectedAnchor so the joint starts where the bodies are now.
  bool autoConfigureConnectedAnchor = false;
  bool enableCollision = false;  // whether the two joined bodies still collide

  static void Describe(TypeBuilder<Joint2D>& t);
  ~Joint2D() override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // True while the joint acts in the world.
  bool IsJoined() const;

  physics_detail::JointRec* Record() const { return rec_; }

 private:
  friend class Physics;
  friend class physics_detail::BoxWorld;
  physics_detail::JointRec* rec_ = nullptr;
  physics_detail::BoxWorld* world_ = nullptr;
  bool warned_ = false;
};

// Keeps the anchors `distance` apart (or at most that far apart: a rope).
class DistanceJoint2D : public Joint2D {
  YOINK_COMPONENT(DistanceJoint2D)
 public:
  float distance = 1.0f;
  // Take the anchors' distance when the joint joins, instead of `distance`.
  bool autoConfigureDistance = true;
  bool maxDistanceOnly = false;

  static void Describe(TypeBuilder<DistanceJoint2D>& t);
};

// Holds the two bodies in their relative placement.
class FixedJoint2D : public Joint2D {
  YOINK_COMPONENT(FixedJoint2D)
 public:
  FixedJoint2D() { autoConfigureConnectedAnchor = true; }
  static void Describe(TypeBuilder<FixedJoint2D>& t);
};

}  // namespace yoink
