#pragma once
// Inside the physics module: turning a collider's outline into Box2D shapes.
// A collider describes itself in its own coordinates; the world hands it the
// mapping into its body's frame and a sink that cuts what it adds into convex
// pieces Box2D accepts. Not for game code.

#include <box2d/box2d.h>
#include <glm/mat2x2.hpp>
#include <glm/vec2.hpp>

#include <array>
#include <vector>

namespace yoink::physics_detail {

inline b2Vec2 B(glm::vec2 v) { return {v.x, v.y}; }
inline glm::vec2 G(b2Vec2 v) { return {v.x, v.y}; }

// p -> A p + t, in the plane.
struct Affine2 {
  glm::mat2 A{1.0f};
  glm::vec2 t{0.0f};
  glm::vec2 Apply(glm::vec2 p) const { return A * p + t; }
  // The larger stretch of the two axes (how circle radii scale).
  float MaxScale() const;
  bool Near(const Affine2& o) const;
};

// Collects the convex pieces a collider is made of, already in body coordinates.
class ShapeSink {
 public:
  void Circle(glm::vec2 center, float radius);
  // A convex or concave outline; cut as needed. Degenerate outlines add nothing.
  void Outline(const std::vector<glm::vec2>& points);
  void Box(const std::array<glm::vec2, 4>& corners);

  std::vector<b2CircleShape> circles;
  std::vector<b2PolygonShape> polygons;
  bool degenerate = false;  // something could not be made into a shape

 private:
  void Convex(const std::vector<glm::vec2>& hull);
};

}  // namespace yoink::physics_detail
