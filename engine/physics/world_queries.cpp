/*
 * Answers casts and overlaps by first finding candidate fixtures in the Box2D world, then
 * filtering them with Passes and testing their exact shapes. Box2D reports fixtures while callers
 * want colliders, so casts finish in NearestPerCollider and overlaps go through AddOnce. Circle
 * queries with a radius of zero or less fall back to the ray or point query, and non-finite input
 * gives an empty list.
 */
#include "engine/physics/world_queries.h"

#include "engine/physics/fixture_query.h"

#include <box2d/b2_distance.h>

#include <algorithm>
#include <cmath>

namespace yoink::physics_detail {

namespace {
// A fixture of a collider the filter lets through.
bool Passes(const b2Fixture* f, const QueryFilter& filter) {
  ColliderRec* r = RecOf(f);
  if (!r) return false;
  if (f->IsSensor() && !filter.triggers) return false;
  // The & 31 keeps the shift within the mask's 32 bits; layer 33 reads bit 1.
  return (filter.mask >> (r->layer & 31)) & 1u;
}

// Keeps the nearest hit per collider, nearest first.
void NearestPerCollider(std::vector<WorldQueries::Hit>& hits) {
  // Once sorted, the first hit met for a collider is its nearest. Equal fractions keep the order
  // they were added in.
  std::stable_sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return a.fraction < b.fraction; });
  std::vector<WorldQueries::Hit> out;
  for (const auto& h : hits)
    if (std::none_of(out.begin(), out.end(), [&](const auto& o) { return o.rec == h.rec; })) out.push_back(h);
  hits.swap(out);
}

// A collider made of several fixtures is listed once.
void AddOnce(std::vector<ColliderRec*>& out, ColliderRec* r) {
  if (std::find(out.begin(), out.end(), r) == out.end()) out.push_back(r);
}
}  // namespace

std::vector<WorldQueries::Hit> WorldQueries::RayAll(b2Vec2 p1, b2Vec2 p2, const QueryFilter& filter, bool closestOnly) const {
  std::vector<Hit> hits;
  b2Vec2 d = p2 - p1;
  // The negated test also stops NaN. A segment of about 1e-6 or shorter yields nothing, even with
  // startInColliders set.
  if (!(d.LengthSquared() > 1e-12f) || !p1.IsValid() || !p2.IsValid()) return hits;
  RayCastFixtures(world_, p1, p2, [&](b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) {
    if (!Passes(f, filter)) return -1.0f;
    if (closestOnly) {
      // Returning the fraction clips the ray, by Box2D's callback convention, so a later hit is
      // nearer and may replace this one.
      hits.clear();
      hits.push_back({RecOf(f), point, normal, point, fraction});
      return fraction;
    }
    hits.push_back({RecOf(f), point, normal, point, fraction});
    return 1.0f;
  });
  if (filter.startInColliders) {
    // Box2D's ray test does not report a circle or polygon it starts inside, so those are looked
    // up separately. No surface was crossed, so the normal just points back along the ray.
    b2Vec2 back = -d;
    back.Normalize();
    for (ColliderRec* r : OverlapPoint(p1, filter)) hits.push_back({r, p1, back, p1, 0.0f});
  }
  NearestPerCollider(hits);
  if (closestOnly && hits.size() > 1) hits.resize(1);
  return hits;
}

std::vector<WorldQueries::Hit> WorldQueries::CircleCastAll(b2Vec2 origin, float radius, b2Vec2 translation,
                                                           const QueryFilter& filter) const {
  std::vector<Hit> hits;
  if (!origin.IsValid() || !translation.IsValid() || !std::isfinite(radius)) return hits;
  if (radius <= 0) return RayAll(origin, origin + translation, filter, false);
  b2Vec2 end = origin + translation;
  b2AABB box;
  // Bounds the whole sweep, only to pick candidates for the tests below.
  box.lowerBound = b2Min(origin, end) - b2Vec2(radius, radius);
  box.upperBound = b2Max(origin, end) + b2Vec2(radius, radius);
  std::vector<b2Fixture*> found;
  QueryFixtures(world_, box, [&](b2Fixture* f) {
    if (Passes(f, filter)) found.push_back(f);
  });
  b2CircleShape circle;
  circle.m_radius = radius;
  b2Transform at(origin, b2Rot(0.0f));
  b2Vec2 dir = translation;
  // Without movement this is 0 and dir stays unscaled; overlaps at the start can still be
  // reported, unlike in RayAll.
  float len = dir.Normalize();
  for (b2Fixture* f : found) {
    b2DistanceProxy pa, pb;
    pa.Set(f->GetShape(), 0);
    pb.Set(&circle, 0);
    const b2Transform& xf = f->GetBody()->GetTransform();
    if (filter.startInColliders) {
      b2DistanceInput di;
      di.proxyA = pa;
      di.proxyB = pb;
      di.transformA = xf;
      di.transformB = at;
      // Without radii the circle would count as its bare centre point. With them, touching or
      // overlapping gives distance 0.
      di.useRadii = true;
      b2SimplexCache cache;
      cache.count = 0;
      b2DistanceOutput out;
      b2Distance(&out, &cache, &di);
      if (out.distance <= 0.0f) {
        hits.push_back({RecOf(f), out.pointA, -dir, origin, 0.0f});
        continue;
      }
    }
    if (len <= 0) continue;
    b2ShapeCastInput in;
    in.proxyA = pa;
    in.proxyB = pb;
    in.transformA = xf;
    in.transformB = at;
    in.translationB = translation;
    b2ShapeCastOutput out;
    if (!b2ShapeCast(&out, &in)) continue;
    if (out.lambda < 0 || out.lambda > 1) continue;
    b2Vec2 n = out.normal;
    // Turns the normal against the motion: moving by (2, 0), a normal of (1, 0) becomes (-1, 0).
    if (b2Dot(n, translation) > 0) n = -n;
    // lambda is the share of the translation covered: from (0, 0) moving by (4, 0), 0.25 puts the
    // centre at (1, 0).
    hits.push_back({RecOf(f), out.point, n, origin + out.lambda * translation, out.lambda});
  }
  NearestPerCollider(hits);
  return hits;
}

std::vector<ColliderRec*> WorldQueries::OverlapPoint(b2Vec2 p, const QueryFilter& filter) const {
  std::vector<ColliderRec*> out;
  if (!p.IsValid()) return out;
  b2AABB box;
  // The margin only widens the candidate search; TestPoint decides on p itself.
  box.lowerBound = p - b2Vec2(1e-4f, 1e-4f);
  box.upperBound = p + b2Vec2(1e-4f, 1e-4f);
  QueryFixtures(world_, box, [&](b2Fixture* f) {
    if (Passes(f, filter) && f->TestPoint(p)) AddOnce(out, RecOf(f));
  });
  return out;
}

std::vector<ColliderRec*> WorldQueries::OverlapCircle(b2Vec2 c, float radius, const QueryFilter& filter) const {
  std::vector<ColliderRec*> out;
  if (!c.IsValid() || !std::isfinite(radius)) return out;
  if (radius <= 0) return OverlapPoint(c, filter);
  b2CircleShape circle;
  circle.m_radius = radius;
  b2Transform at(c, b2Rot(0.0f));
  b2AABB box;
  box.lowerBound = c - b2Vec2(radius, radius);
  box.upperBound = c + b2Vec2(radius, radius);
  QueryFixtures(world_, box, [&](b2Fixture* f) {
    if (!Passes(f, filter)) return;
    // The search box reaches past the circle at its corners: with radius 1, a small shape at
    // offset (0.9, 0.9) is about 1.27 away and is refused here.
    if (b2TestOverlap(&circle, 0, f->GetShape(), 0, at, f->GetBody()->GetTransform())) AddOnce(out, RecOf(f));
  });
  return out;
}

}  // namespace yoink::physics_detail
