#pragma once
// Inside the physics module: the questions asked of one Box2D world. Line and
// circle casts list every collider hit (the nearest hit of each, nearest first);
// point and circle overlaps list every collider there, once each. Each query
// says which layers it sees, whether triggers count, and whether a cast that
// starts inside a collider hits it there. The world must be in sync (BoxWorld::Sync).

#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

namespace yoink::physics_detail {

struct ColliderRec;

struct QueryFilter {
  uint32_t mask = 0xFFFFFFFFu;    // bit n: colliders on layer n are seen
  bool triggers = true;           // triggers are hit too
  bool startInColliders = false;  // a cast starting inside a collider hits it at fraction 0
};

class WorldQueries {
 public:
  // Asks `world`, which must outlive the queries.
  explicit WorldQueries(const b2World& world) : world_(world) {}

  struct Hit {
    ColliderRec* rec;
    b2Vec2 point, normal, centroid;  // centroid: where the cast's centre is at the hit
    float fraction;                  // of the cast's length
  };
  // Along the segment p1 -> p2; `closestOnly` keeps the nearest hit alone.
  std::vector<Hit> RayAll(b2Vec2 p1, b2Vec2 p2, const QueryFilter& filter, bool closestOnly) const;
  // A circle of `radius` moved from `origin` by `translation` (no radius: a ray).
  std::vector<Hit> CircleCastAll(b2Vec2 origin, float radius, b2Vec2 translation, const QueryFilter& filter) const;
  std::vector<ColliderRec*> OverlapPoint(b2Vec2 p, const QueryFilter& filter) const;
  std::vector<ColliderRec*> OverlapCircle(b2Vec2 c, float radius, const QueryFilter& filter) const;

 private:
  const b2World& world_;
};

}  // namespace yoink::physics_detail
