#pragma once
// Colliders: the shapes physics sees. Two families that never meet:
//   plane colliders (Collider: BoxCollider, SphereCollider, CircleCollider,
//   CapsuleCollider, PolygonCollider) live in the plane world, 3D physics
//   restricted to z = 0, where the hand and the level objects play;
//   2D colliders (Collider2D: BoxCollider2D, CircleCollider2D) live in the
//   separate 2D world of the anchor, the game area and the jointed rope.
//
// A collider belongs to the nearest Rigidbody (Rigidbody2D) on its object or an
// ancestor; without one it is static, and it follows its object whenever code or
// a tween moves it (checked before every physics step and every query). Sizes are
// in the object's local units: the world shape is the local shape put through the
// object's transform, so scale, rotation and flips apply (circle radii scale by
// the larger of the x and y scale; z is ignored).
//
// The object's layer (0-31) decides what the collider touches (the layer matrix
// of Physics) and which queries see it. Fields may be changed at any time; the
// change applies at the next physics step or query. Disabling or destroying a
// collider that overlaps a trigger sends OnTriggerExit to both sides.
//
// Without a Physics system in the engine a collider logs one error and does nothing.

#include "engine/core/component.h"

#include <glm/mat2x2.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace yoink {

class Physics;
namespace physics_detail {
class BoxWorld;
struct ColliderRec;
struct Affine2;
class ShapeSink;
}  // namespace physics_detail

// What both collider families share; not a component type of its own.
class ColliderBase : public Component {
 public:
  bool isTrigger = false;
  float friction = 0.0f;    // against other colliders (combined as the geometric mean: 0 on either side slides freely)
  float bounciness = 0.0f;  // restitution, 0..1

  ~ColliderBase() override;
  void OnEnable() override;
  void OnDisable() override;

  // True for the 2D world's colliders.
  virtual bool Is2D() const = 0;

  // ---- for the physics module
  // Adds the collider's convex pieces in its local frame mapped through `toBody`.
  virtual void BuildShapes(const physics_detail::Affine2& toBody, physics_detail::ShapeSink& out) const = 0;
  // A digest of the shape fields, compared each step to notice changes made by code.
  virtual uint64_t ShapeHash() const = 0;
  physics_detail::ColliderRec* Record() const { return rec_; }

 protected:
  uint64_t HashCommon(uint64_t h) const;

 private:
  friend class Physics;
  friend class physics_detail::BoxWorld;
  physics_detail::ColliderRec* rec_ = nullptr;
  physics_detail::BoxWorld* world_ = nullptr;
  bool warned_ = false;
};

// ---------------------------------------------------------------- plane world

class Collider : public ColliderBase {
  YOINK_COMPONENT(Collider)
 public:
  static void Describe(TypeBuilder<Collider>& t);
  bool Is2D() const final { return false; }
};

class BoxCollider : public Collider {
  YOINK_COMPONENT(BoxCollider)
 public:
  glm::vec3 size{1.0f};
  glm::vec3 center{0.0f};
  static void Describe(TypeBuilder<BoxCollider>& t);
  void BuildShapes(const physics_detail::Affine2& toBody, physics_detail::ShapeSink& out) const override;
  uint64_t ShapeHash() const override;
};

class SphereCollider : public Collider {
  YOINK_COMPONENT(SphereCollider)
 public:
  float radius = 0.5f;
  glm::vec3 center{0.0f};
  static void Describe(TypeBuilder<SphereCollider>& t);
  void BuildShapes(const physics_detail::Affine2& toBody, physics_detail::ShapeSink& out) const override;
  uint64_t ShapeHash() const override;
};

// A sphere seen in the plane: the same shape under the name levels use for round posts.
class CircleCollider : public SphereCollider {
  YOINK_COMPONENT(CircleCollider)
 public:
  static void Describe(TypeBuilder<CircleCollider>& t) { t.Base<SphereCollider>(); }
};

enum class CapsuleDirection { X, Y, Z };

// A capsule along its local x, y or z axis; along z it is seen as a circle.
class CapsuleCollider : public Collider {
  YOINK_COMPONENT(CapsuleCollider)
 public:
  float radius = 0.5f;
  float height = 2.0f;  // end to end, caps included
  CapsuleDirection direction = CapsuleDirection::Y;
  glm::vec3 center{0.0f};
  static void Describe(TypeBuilder<CapsuleCollider>& t);
  void BuildShapes(const physics_detail::Affine2& toBody, physics_detail::ShapeSink& out) const override;
  uint64_t ShapeHash() const override;
};

// A closed outline in the plane, in order (either winding). Concave outlines are
// cut into triangles; fewer than three distinct points make no shape (logged).
class PolygonCollider : public Collider {
  YOINK_COMPONENT(PolygonCollider)
 public:
  std::vector<glm::vec2> points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
  glm::vec2 center{0.0f};
  static void Describe(TypeBuilder<PolygonCollider>& t);
  void BuildShapes(const physics_detail::Affine2& toBody, physics_detail::ShapeSink& out) const override;
  uint64_t ShapeHash() const override;
};

// ---------------------------------------------------------------- 2D world

class Collider2D : public ColliderBase {
  YOINK_COMPONENT(Collider2D)
 public:
  static void Describe(TypeBuilder<Collider2D>& t);
  bool Is2D() const final { return true; }
};

class BoxCollider2D : public Collider2D {
  YOINK_COMPONENT(BoxCollider2D)
 public:
  glm::vec2 size{1.0f};
  glm::vec2 offset{0.0f};
  static void Describe(TypeBuilder<BoxCollider2D>& t);
  void BuildShapes(const physics_detail::Affine2& toBody, physics_detail::ShapeSink& out) const override;
  uint64_t ShapeHash() const override;
};

class CircleCollider2D : public Collider2D {
  YOINK_COMPONENT(CircleCollider2D)
 public:
  float radius = 0.5f;
  glm::vec2 offset{0.0f};
  static void Describe(TypeBuilder<CircleCollider2D>& t);
  void BuildShapes(const physics_detail::Affine2& toBody, physics_detail::ShapeSink& out) const override;
  uint64_t ShapeHash() const override;
};

}  // namespace yoink

YOINK_ENUM(yoink::CapsuleDirection, "X", "Y", "Z");
