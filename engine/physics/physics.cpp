/*
 * Steps two separate Box2D worlds and answers spatial queries on them, converting between glm and
 * Box2D vectors at the edge. A query syncs its world with the transforms, runs with a filter built
 * for that call, and turns the collider records found into hits or component pointers. Casts scale
 * a unit direction by a clamped reach, and the same length later turns each hit's fraction back
 * into a distance.
 */
#include "engine/physics/physics.h"

#include "engine/physics/box_world.h"

#include <algorithm>
#include <cmath>

namespace yoink {

using physics_detail::QueryFilter;
using physics_detail::WorldQueries;

namespace {
constexpr float kFarthest = 1000.0f;  // what an unlimited cast reaches (keeps hit points precise)

b2Vec2 B(glm::vec2 v) { return {v.x, v.y}; }
glm::vec2 G(b2Vec2 v) { return {v.x, v.y}; }

// Infinity and NaN become 1000. Finite values are clamped to 0..100000, so -5 gives 0 and 5000
// stays 5000: a caller can reach past the unlimited default by naming a finite distance.
float Reach(float d) { return std::isfinite(d) ? std::min(std::max(d, 0.0f), kFarthest * 100.0f) : kFarthest; }

// `length` must be that of the cast which gave the fraction: 0.25 of an 8 unit cast is a distance
// of 2. The static_cast holds only for records of the plane world; those of the 2D world go
// through ToHit2D.
RaycastHit ToHit(const WorldQueries::Hit& h, float length) {
  RaycastHit r;
  r.point = glm::vec3(G(h.point), 0.0f);
  r.normal = glm::vec3(G(h.normal), 0.0f);
  r.fraction = h.fraction;
  r.distance = h.fraction * length;
  auto* c = static_cast<Collider*>(h.rec->comp);
  r.collider = c;
  r.object = Ref<GameObject>(h.rec->obj);
  // A collider with no body leaves `rigidbody` empty.
  if (h.rec->attached) r.rigidbody = Ref<Rigidbody>(dynamic_cast<Rigidbody*>(h.rec->attached->comp));
  return r;
}

RaycastHit2D ToHit2D(const WorldQueries::Hit& h, float length) {
  RaycastHit2D r;
  r.point = G(h.point);
  r.normal = G(h.normal);
  r.centroid = G(h.centroid);
  r.fraction = h.fraction;
  r.distance = h.fraction * length;
  r.collider = static_cast<Collider2D*>(h.rec->comp);
  r.object = Ref<GameObject>(h.rec->obj);
  if (h.rec->attached) r.rigidbody = Ref<Rigidbody2D>(dynamic_cast<Rigidbody2D*>(h.rec->attached->comp));
  return r;
}
}  // namespace

Physics::Physics(Engine& engine) : engine_(engine) {
  plane_ = std::make_unique<physics_detail::BoxWorld>(engine, false, b2Vec2(0.0f, 0.0f));
  world2D_ = std::make_unique<physics_detail::BoxWorld>(engine, true, b2Vec2(0.0f, -9.81f));
}

// Defined here, where BoxWorld is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
Physics::~Physics() = default;

// `warned` belongs to the calling component, so one that is enabled again and again logs the error
// once.
Physics* Physics::Find(Component& c, bool& warned) {
  Physics* p = c.GetEngine().GetSystem<Physics>();
  if (!p && !warned) {
    warned = true;
    c.GetEngine().GetLog().Error("{} on {}: the engine has no Physics system, so it does nothing", c.Type().name,
                                 c.Object().Name());
  }
  return p;
}

void Physics::FixedStep() { Simulate(engine_.GetTime().fixedDeltaTime); }

// Both worlds finish stepping before either delivers events, so a callback sees the results of
// both steps and runs inside neither. Plane events come before 2D ones.
void Physics::Simulate(float dt) {
  plane_->Step(dt);
  world2D_->Step(dt);
  plane_->Dispatch();
  world2D_->Dispatch();
}

void Physics::SyncTransforms() {
  plane_->Sync();
  world2D_->Sync();
}

// ---- plane world

void Physics::SetGravity(const glm::vec3& g) { plane_->World().SetGravity({g.x, g.y}); }
glm::vec3 Physics::Gravity() const { return glm::vec3(G(plane_->World().GetGravity()), 0.0f); }
void Physics::SetLayerCollision(int a, int b, bool collide) { plane_->SetLayerCollision(a, b, collide); }
bool Physics::LayersCollide(int a, int b) const { return plane_->LayersCollide(a, b); }

namespace {
// Ignore and Collide override the world's flag; UseGlobal defers to it. Ignore gives false even
// while the flag is true.
bool Triggers(QueryTriggers q, bool global) { return q == QueryTriggers::UseGlobal ? global : q == QueryTriggers::Collide; }
}  // namespace

// Reads the public flag on each call, so a change to queriesHitTriggers takes effect with the next
// query.
QueryFilter Physics::Filter(uint32_t layerMask, QueryTriggers triggers, bool startInColliders) const {
  return {layerMask, Triggers(triggers, queriesHitTriggers), startInColliders};
}

QueryFilter Physics::Filter2D(uint32_t layerMask) const {
  return {layerMask, queriesHitTriggers2D, queriesStartInColliders2D};
}

std::optional<RaycastHit> Physics::Linecast(const glm::vec3& from, const glm::vec3& to, uint32_t layerMask,
                                            QueryTriggers triggers) {
  plane_->Sync();
  // Dropping z here makes the length a distance in the plane: from (0, 0, 5) to (3, 4, 0) measures
  // 5.
  glm::vec2 a(from), b(to);
  auto hits = plane_->Queries().RayAll(B(a), B(b), Filter(layerMask, triggers, false), true);
  if (hits.empty()) return std::nullopt;
  return ToHit(hits.front(), glm::length(b - a));
}

std::optional<RaycastHit> Physics::CircleLinecast(const glm::vec3& from, const glm::vec3& to, float radius,
                                                  uint32_t layerMask, QueryTriggers triggers) {
  plane_->Sync();
  glm::vec2 a(from), b(to);
  // Unlike RayAll, which takes an end point, this takes the displacement b - a. The final true
  // lets a circle that already overlaps a collider at `from` report it, which Linecast turns off
  // for its rays.
  auto hits = plane_->Queries().CircleCastAll(B(a), radius, B(b - a), Filter(layerMask, triggers, true));
  if (hits.empty()) return std::nullopt;
  return ToHit(hits.front(), glm::length(b - a));
}

std::optional<RaycastHit> Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                           uint32_t layerMask, QueryTriggers triggers) {
  glm::vec2 d(direction);
  float len = glm::length(d);
  // Written as a negation so that a NaN length is refused too; `len <= 0` would let it through to
  // the division below.
  if (!(len > 0)) return std::nullopt;
  return Linecast(origin, origin + glm::vec3(d / len * Reach(maxDistance), 0.0f), layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                            uint32_t layerMask, QueryTriggers triggers) {
  std::vector<RaycastHit> out;
  glm::vec2 d(direction);
  float len = glm::length(d);
  if (!(len > 0)) return out;
  plane_->Sync();
  float reach = Reach(maxDistance);
  glm::vec2 a(origin);
  // The direction is made a unit vector first, so the segment is exactly `reach` long and can
  // serve as the hit length. With direction (0, 3) and a maximum of 10, the ray ends 10 above the
  // origin, and a fraction of 0.4 gives a distance of 4.
  for (const auto& h : plane_->Queries().RayAll(B(a), B(a + d / len * reach), Filter(layerMask, triggers, false), false))
    out.push_back(ToHit(h, reach));
  return out;
}

std::vector<Collider*> Physics::OverlapPoint(const glm::vec3& point, uint32_t layerMask, QueryTriggers triggers) {
  plane_->Sync();
  std::vector<Collider*> out;
  for (auto* r : plane_->Queries().OverlapPoint(B(glm::vec2(point)), Filter(layerMask, triggers, false)))
    out.push_back(static_cast<Collider*>(r->comp));
  return out;
}

std::vector<Collider*> Physics::OverlapCircle(const glm::vec3& center, float radius, uint32_t layerMask,
                                              QueryTriggers triggers) {
  plane_->Sync();
  std::vector<Collider*> out;
  for (auto* r : plane_->Queries().OverlapCircle(B(glm::vec2(center)), radius, Filter(layerMask, triggers, false)))
    out.push_back(static_cast<Collider*>(r->comp));
  return out;
}

// ---- 2D world

void Physics::SetGravity2D(const glm::vec2& g) { world2D_->World().SetGravity(B(g)); }
glm::vec2 Physics::Gravity2D() const { return G(world2D_->World().GetGravity()); }
void Physics::SetLayerCollision2D(int a, int b, bool collide) { world2D_->SetLayerCollision(a, b, collide); }
bool Physics::LayersCollide2D(int a, int b) const { return world2D_->LayersCollide(a, b); }

std::vector<Collider2D*> Physics::OverlapPoint2D(const glm::vec2& point, uint32_t layerMask) {
  world2D_->Sync();
  std::vector<Collider2D*> out;
  for (auto* r : world2D_->Queries().OverlapPoint(B(point), Filter2D(layerMask)))
    out.push_back(static_cast<Collider2D*>(r->comp));
  return out;
}

std::vector<RaycastHit2D> Physics::RaycastAll2D(const glm::vec2& origin, const glm::vec2& direction, float distance,
                                                uint32_t layerMask) {
  std::vector<RaycastHit2D> out;
  float len = glm::length(direction);
  if (!(len > 0)) return out;
  world2D_->Sync();
  float reach = Reach(distance);
  // The two ends of the segment would coincide, so an overlap test at the origin stands in for the
  // ray. Distance and fraction keep their default of 0, and since no surface was crossed, the
  // normal simply points back against the direction.
  if (reach <= 0) {  // a cast of no length finds what it starts in
    if (queriesStartInColliders2D)
      for (auto* r : world2D_->Queries().OverlapPoint(B(origin), Filter2D(layerMask))) {
        RaycastHit2D h;
        h.point = h.centroid = origin;
        h.normal = -direction / len;
        h.collider = static_cast<Collider2D*>(r->comp);
        h.object = Ref<GameObject>(r->obj);
        out.push_back(h);
      }
    return out;
  }
  for (const auto& h : world2D_->Queries().RayAll(B(origin), B(origin + direction / len * reach), Filter2D(layerMask), false))
    out.push_back(ToHit2D(h, reach));
  return out;
}

std::vector<RaycastHit2D> Physics::CircleCastAll2D(const glm::vec2& origin, float radius, const glm::vec2& direction,
                                                   float distance, uint32_t layerMask) {
  std::vector<RaycastHit2D> out;
  float len = glm::length(direction);
  world2D_->Sync();
  // With a positive radius, a zero direction is not refused as in RaycastAll2D: it becomes a sweep
  // of no length at the origin, and the checks here keep it from dividing by zero.
  float reach = len > 0 ? Reach(distance) : 0.0f;
  glm::vec2 dir = len > 0 ? direction / len : glm::vec2(0.0f);
  // A circle without a radius is a ray, so RaycastAll2D takes over with the original arguments and
  // applies its own rules for direction and distance.
  if (radius <= 0) return RaycastAll2D(origin, direction, distance, layerMask);
  for (const auto& h : world2D_->Queries().CircleCastAll(B(origin), radius, B(dir * reach), Filter2D(layerMask)))
    out.push_back(ToHit2D(h, reach));
  return out;
}

}  // namespace yoink
