#pragma once
// Inside the physics module: the collider record a Box2D fixture belongs to,
// and Box2D's world queries taking a lambda instead of a callback class.

#include "engine/physics/box_world.h"

#include <box2d/box2d.h>

namespace yoink::physics_detail {

// The collider that made `f`; null for fixtures the world did not make.
inline ColliderRec* RecOf(const b2Fixture* f) {
  return reinterpret_cast<ColliderRec*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

// Calls `visit(fixture)` for every fixture whose box overlaps `box` (Box2D's
// broad phase: the shapes themselves may not touch).
template <typename Visit>
void QueryFixtures(const b2World& world, const b2AABB& box, Visit&& visit) {
  struct Callback final : b2QueryCallback {
    explicit Callback(Visit& v) : visit(v) {}
    bool ReportFixture(b2Fixture* f) override {
      visit(f);
      return true;
    }
    Visit& visit;
  } callback(visit);
  world.QueryAABB(&callback, box);
}

// Casts the segment p1 -> p2; `report(fixture, point, normal, fraction)` returns
// what Box2D expects: -1 to ignore the fixture, the fraction to clip the ray
// there, 1 to go on.
template <typename Report>
void RayCastFixtures(const b2World& world, b2Vec2 p1, b2Vec2 p2, Report&& report) {
  struct Callback final : b2RayCastCallback {
    explicit Callback(Report& r) : report(r) {}
    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
      return report(f, point, normal, fraction);
    }
    Report& report;
  } callback(report);
  world.RayCast(&callback, p1, p2);
}

}  // namespace yoink::physics_detail
