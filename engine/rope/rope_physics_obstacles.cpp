/*
 * Turns the colliders that meet a query box into convex polygons for the rope to wrap. Collect
 * lets the Box2D broad phase fill seen_ with distinct collider records, drops those that are no
 * obstacle, and passes the rest to AddShape, which maps each shape's fields through its object's
 * transform into world coordinates. BeginUpdate has to run first, or the query sees bodies where
 * they were at the last sync. seen_ and outline_ are kept between calls only to reuse their
 * memory.
 */
#include "engine/rope/rope_physics_obstacles.h"

#include "engine/core/engine.h"
#include "engine/physics/box_world.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics.h"

#include <box2d/box2d.h>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace yoink {

namespace {

// The plane part of an object's transform: p -> A p + t.
struct Plane {
  glm::vec2 ax, ay, t;
  glm::vec2 Apply(glm::vec2 p) const { return ax * p.x + ay * p.y + t; }
  // A round shape stays round here even under uneven scale: axis scales 2 and 3 make a radius of 1
  // into 3.
  float MaxScale() const { return std::max(glm::length(ax), glm::length(ay)); }
};

Plane PlaneOf(const GameObject& o) {
  const glm::mat4& m = o.GetTransform().LocalToWorld();
  return {glm::vec2(m[0]), glm::vec2(m[1]), glm::vec2(m[3])};
}

uint64_t KeyOf(const Component& c) {
  EntityId id = c.Id();
  // Index in the high half, generation in the low: index 3, generation 2 gives 0x300000002.
  return (static_cast<uint64_t>(id.index) << 32) | id.generation;
}

class Gather : public b2QueryCallback {
 public:
  std::vector<const void*>* seen = nullptr;
  bool ReportFixture(b2Fixture* f) override {
    const void* rec = reinterpret_cast<const void*>(f->GetUserData().pointer);
    // A collider may own several fixtures, each reported separately; the search keeps one entry
    // per record, so its outline is added once.
    if (rec && std::find(seen->begin(), seen->end(), rec) == seen->end()) seen->push_back(rec);
    return true;
  }
};

}  // namespace

void PhysicsRopeObstacles::BeginUpdate() {
  // Objects moved by code or tweens since the last physics step are seen where they are now.
  if (Physics* physics = engine_.GetSystem<Physics>()) physics->PlaneWorld().Sync();
}

void PhysicsRopeObstacles::Collect(uint32_t layerMask, const RopeBox& box, int circleSegments,
                                   RopeObstacleSet& out) {
  Physics* physics = engine_.GetSystem<Physics>();
  if (!physics) return;
  seen_.clear();
  Gather gather;
  gather.seen = &seen_;
  b2AABB aabb;
  aabb.lowerBound = b2Vec2(box.min.x, box.min.y);
  aabb.upperBound = b2Vec2(box.max.x, box.max.y);
  physics->PlaneWorld().World().QueryAABB(&gather, aabb);
  for (const void* r : seen_) {
    const auto* rec = static_cast<const physics_detail::ColliderRec*>(r);
    const ColliderBase* base = rec->comp;
    if (!base || base->Is2D() || base->isTrigger || !base->IsActiveAndEnabled()) continue;
    const GameObject& obj = base->Object();
    if (obj.IsDestroyPending() || base->IsDestroyPending()) continue;
    int layer = obj.Layer();
    // The range test must precede the shift, since shifting a 32-bit value by 32 or more is
    // undefined.
    if (layer < 0 || layer > 31 || !(layerMask & (1u << layer))) continue;
    AddShape(*static_cast<const Collider*>(base), circleSegments, out);
  }
}

void PhysicsRopeObstacles::AddShape(const Collider& c, int circleSegments, RopeObstacleSet& out) {
  GameObject* obj = &c.Object();
  const Plane m = PlaneOf(*obj);
  const uint64_t key = KeyOf(c);
  const float turn = std::atan2(m.ax.y, m.ax.x);
  if (const auto* b = dynamic_cast<const BoxCollider*>(&c)) {
    // A negative size gives the same box. A mirroring transform may reverse the corner order,
    // which AddOutline's hull tolerates.
    glm::vec2 h = glm::abs(glm::vec2(b->size)) * 0.5f, ctr(b->center);
    glm::vec2 pts[4] = {m.Apply(ctr + glm::vec2(-h.x, -h.y)), m.Apply(ctr + glm::vec2(h.x, -h.y)),
                        m.Apply(ctr + glm::vec2(h.x, h.y)), m.Apply(ctr + glm::vec2(-h.x, h.y))};
    out.AddOutline(obj, key, pts, 4);
  } else if (const auto* s = dynamic_cast<const SphereCollider*>(&c)) {
    out.AddCircle(obj, key, m.Apply(glm::vec2(s->center)), std::fabs(s->radius) * m.MaxScale(), circleSegments, turn);
  } else if (const auto* cap = dynamic_cast<const CapsuleCollider*>(&c)) {
    glm::vec2 ctr(cap->center);
    float r = std::fabs(cap->radius);
    // Along Z the capsule is seen end on, so its height plays no part.
    if (cap->direction == CapsuleDirection::Z) {
      out.AddCircle(obj, key, m.Apply(ctr), r * m.MaxScale(), circleSegments, turn);
      return;
    }
    bool alongX = cap->direction == CapsuleDirection::X;
    glm::vec2 axis = alongX ? glm::vec2(1, 0) : glm::vec2(0, 1);
    // The radius scales with the axis across the capsule, the height with the axis along it.
    // Direction Y, radius 0.5, height 4 and x scale 2 give rw 1 and ends 4 apart, leaving cap
    // centres 2 apart.
    float rw = r * glm::length(alongX ? m.ay : m.ax);
    glm::vec2 p1 = m.Apply(ctr - axis * (std::fabs(cap->height) * 0.5f));
    glm::vec2 p2 = m.Apply(ctr + axis * (std::fabs(cap->height) * 0.5f));
    float len = glm::distance(p1, p2);
    // With no straight part left the capsule is a circle; returning here also keeps a zero len out
    // of the division below.
    if (len * 0.5f <= rw + 1e-5f) {
      out.AddCircle(obj, key, (p1 + p2) * 0.5f, rw, circleSegments, turn);
      return;
    }
    glm::vec2 u = (p2 - p1) / len;
    out.AddCapsule(obj, key, p1 + u * rw, p2 - u * rw, rw, circleSegments);
  } else if (const auto* poly = dynamic_cast<const PolygonCollider*>(&c)) {
    outline_.clear();
    for (glm::vec2 p : poly->points) outline_.push_back(m.Apply(poly->center + p));
    if (outline_.size() >= 3) out.AddOutline(obj, key, outline_.data(), static_cast<uint32_t>(outline_.size()));
  }
}

}  // namespace yoink
