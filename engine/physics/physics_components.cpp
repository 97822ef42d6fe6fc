/*
 * Enters the concrete body, collider and joint types of both worlds in the registry, one call per
 * type. Shared bases such as BodyBase and Joint2D are not entered; a new concrete type needs its
 * own line here.
 */
#include "engine/physics/physics_components.h"

#include "engine/core/component_registry.h"
#include "engine/physics/colliders.h"
#include "engine/physics/joints_2d.h"
#include "engine/physics/rigidbody.h"

namespace yoink {

void RegisterPhysicsComponents(ComponentRegistry& registry) {
  registry.Register<Rigidbody>();
  registry.Register<BoxCollider>();
  registry.Register<SphereCollider>();
  registry.Register<CircleCollider>();
  registry.Register<CapsuleCollider>();
  registry.Register<PolygonCollider>();
  registry.Register<Rigidbody2D>();
  registry.Register<BoxCollider2D>();
  registry.Register<CircleCollider2D>();
  registry.Register<DistanceJoint2D>();
  registry.Register<FixedJoint2D>();
}

}  // namespace yoink
