#pragma once
// What the arm wraps around: the solid colliders on a layer mask, seen in the
// plane as convex polygons (round shapes as polygons with a corner every few
// degrees). The rope asks for the obstacles near the part of the plane its free
// end swept this step and wraps their corners.
//
// A source fills a RopeObstacleSet that the rope owns and reuses, so a query
// allocates nothing once the buffers have grown. Corners are in world plane
// coordinates, counter-clockwise, each with its outward bisector; the rope
// pushes a wrap point out from its corner by the rope's radius along it.

#include <glm/vec2.hpp>

#include <cstdint>
#include <vector>

namespace yoink {

class GameObject;

struct RopeBox {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};
  bool Overlaps(const RopeBox& o) const {
    return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y;
  }
};

struct RopeObstacleCorner {
  glm::vec2 position{0.0f};  // world plane
  glm::vec2 normal{0.0f};    // unit, pointing out of the obstacle (the corner's bisector)
  // How many rope radii the wrap point stands off the corner: 1 for a sharp corner
  // (the arm bends a radius away from it); more on the polygon of a round shape, so
  // that the arm lies a full radius off the curve between corners too.
  float standOff = 1.0f;
};

struct RopeObstaclePolygon {
  GameObject* object = nullptr;  // the collider's object: what a wrap point is wound on
  uint64_t shapeKey = 0;         // tells colliders apart (two on one object differ)
  uint32_t firstCorner = 0;      // into RopeObstacleSet::corners
  uint32_t cornerCount = 0;
};

class RopeObstacleSet {
 public:
  std::vector<RopeObstaclePolygon> polygons;
  std::vector<RopeObstacleCorner> corners;

  // Empties the set, keeping its capacity.
  void Clear() {
    polygons.clear();
    corners.clear();
  }

  // ---- builders for sources. Each adds one polygon in world coordinates.
  // A convex outline (either winding; points closer than a hair are merged).
  // Concave outlines are wrapped by their convex hull: the arm cannot enter a notch
  // it would have to bend backwards into.
  void AddOutline(GameObject* object, uint64_t key, const glm::vec2* points, uint32_t count);
  // A circle as a polygon of `segments` corners that encloses it (the arm never cuts
  // into the post), the first corner at `startAngle` radians so it turns with its object.
  void AddCircle(GameObject* object, uint64_t key, glm::vec2 center, float radius, int segments, float startAngle);
  // Two half circles of `segments`/2 corners around the segment a-b.
  void AddCapsule(GameObject* object, uint64_t key, glm::vec2 a, glm::vec2 b, float radius, int segments);

 private:
  void FinishPolygon(GameObject* object, uint64_t key, uint32_t first);
  std::vector<glm::vec2> scratch_;
};

// "The polygons of the colliders on a mask within a box."
class RopeObstacleSource {
 public:
  virtual ~RopeObstacleSource() = default;
  // Called once per rope update before its first Collect (a source may bring its
  // colliders up to date with their objects here).
  virtual void BeginUpdate() {}
  // Adds to `out` (already cleared by the caller) every solid, enabled obstacle on a
  // layer in `layerMask` whose bounds meet `box`. Round shapes get `circleSegments`
  // corners per full turn. Must not destroy or create objects.
  virtual void Collect(uint32_t layerMask, const RopeBox& box, int circleSegments, RopeObstacleSet& out) = 0;
};

}  // namespace yoink
