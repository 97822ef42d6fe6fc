#pragma once
// Makes the physics component types nameable in scene and level files.

namespace yoink {

class ComponentRegistry;

// Rigidbody, BoxCollider, SphereCollider, CircleCollider, CapsuleCollider,
// PolygonCollider, Rigidbody2D, BoxCollider2D, CircleCollider2D,
// DistanceJoint2D, FixedJoint2D.
void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace yoink
