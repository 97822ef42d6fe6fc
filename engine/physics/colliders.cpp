/*
 * Registers colliders with their physics world and turns their fields into circles, boxes and
 * outlines in the frame of the body they belong to. Enabling a collider adds it to the 3D or the
 * 2D world and keeps the record it gets back; disabling or destroying it gives that record up.
 * BuildShapes puts the local fields through toBody, while ShapeHash digests the fields that
 * BuildShapes reads plus the shared material fields. A new shape field therefore has to go into
 * both, or a change to it would not alter the digest.
 */
#include "engine/physics/colliders.h"

#include "engine/physics/box_world.h"
#include "engine/physics/physics.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <cstring>

namespace yoink {

using physics_detail::Affine2;
using physics_detail::ShapeSink;

namespace {

// FNV-1a over the bytes of the values.
struct Hasher {
  uint64_t h;
  // Hashes the raw bytes, so v should be a plain value without padding or pointers. Adding is
  // order dependent, and 0.0f and -0.0f give different digests.
  template <typename T>
  Hasher& Add(const T& v) {
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &v, sizeof(T));
    for (unsigned char b : bytes) {
      h ^= b;
      h *= 1099511628211ull;
    }
    return *this;
  }
};

// &Collider::friction would still have the type float ColliderBase::*, so the member pointer is
// converted to name the derived class as its owner.
template <typename T, typename Base, typename M>
M T::*As(M Base::*m) {
  return static_cast<M T::*>(m);
}

}  // namespace

// ---------------------------------------------------------------- ColliderBase

ColliderBase::~ColliderBase() {
  // After OnDisable rec_ is null, so a collider that was disabled first is not removed twice.
  if (rec_ && world_) world_->RemoveCollider(rec_);
  rec_ = nullptr;
}

void ColliderBase::OnEnable() {
  Physics* physics = Physics::Find(*this, warned_);
  // A second OnEnable keeps the existing record. Without a Physics system rec_ stays null, which
  // makes OnDisable and the destructor do nothing.
  if (!physics || rec_) return;
  world_ = &physics->WorldFor(Is2D());
  rec_ = world_->AddCollider(*this);
}

void ColliderBase::OnDisable() {
  if (rec_ && world_) world_->RemoveCollider(rec_);
  rec_ = nullptr;
}

// The callers pass a different h for each kind, so two kinds with equal field values start from
// different digests.
uint64_t ColliderBase::HashCommon(uint64_t h) const {
  return Hasher{h}.Add(isTrigger).Add(friction).Add(bounciness).h;
}

void Collider::Describe(TypeBuilder<Collider>& t) {
  t.Field("isTrigger", As<Collider>(&ColliderBase::isTrigger))
      .Field("friction", As<Collider>(&ColliderBase::friction))
      .Field("bounciness", As<Collider>(&ColliderBase::bounciness));
}

void Collider2D::Describe(TypeBuilder<Collider2D>& t) {
  t.Field("isTrigger", As<Collider2D>(&ColliderBase::isTrigger))
      .Field("friction", As<Collider2D>(&ColliderBase::friction))
      .Field("bounciness", As<Collider2D>(&ColliderBase::bounciness));
}

namespace {
// The absolute size makes a negative size give the same box: center (1, 0) with size (2, -4) has
// corners (0, -2), (2, -2), (2, 2), (0, 2). Each corner is mapped on its own, so rotation and
// uneven scale come out right; a mirroring toBody reverses the winding.
void AddBox(glm::vec2 center, glm::vec2 size, const Affine2& toBody, ShapeSink& out) {
  glm::vec2 h = glm::abs(size) * 0.5f;
  out.Box({toBody.Apply(center + glm::vec2(-h.x, -h.y)), toBody.Apply(center + glm::vec2(h.x, -h.y)),
           toBody.Apply(center + glm::vec2(h.x, h.y)), toBody.Apply(center + glm::vec2(-h.x, h.y))});
}
}  // namespace

// ---------------------------------------------------------------- plane kinds

void BoxCollider::Describe(TypeBuilder<BoxCollider>& t) {
  t.Base<Collider>().Field("size", &BoxCollider::size).Field("center", &BoxCollider::center);
}
void BoxCollider::BuildShapes(const Affine2& toBody, ShapeSink& out) const {
  AddBox(glm::vec2(center), glm::vec2(size), toBody, out);
}
uint64_t BoxCollider::ShapeHash() const { return Hasher{HashCommon(1)}.Add(size).Add(center).h; }

void SphereCollider::Describe(TypeBuilder<SphereCollider>& t) {
  t.Base<Collider>().Field("radius", &SphereCollider::radius).Field("center", &SphereCollider::center);
}
void SphereCollider::BuildShapes(const Affine2& toBody, ShapeSink& out) const {
  out.Circle(toBody.Apply(glm::vec2(center)), std::fabs(radius) * toBody.MaxScale());
}
uint64_t SphereCollider::ShapeHash() const { return Hasher{HashCommon(2)}.Add(radius).Add(center).h; }

void CapsuleCollider::Describe(TypeBuilder<CapsuleCollider>& t) {
  t.Base<Collider>()
      .Field("radius", &CapsuleCollider::radius)
      .Field("height", &CapsuleCollider::height)
      .Field("direction", &CapsuleCollider::direction)
      .Field("center", &CapsuleCollider::center);
}
// Works on the mapped end points, so length and width scale separately. With radius 0.5, height 2,
// direction Y and no scaling, the ends are (0, -1) and (0, 1), the cap centres (0, -0.5) and (0,
// 0.5), with a 1 by 1 box between them.
void CapsuleCollider::BuildShapes(const Affine2& toBody, ShapeSink& out) const {
  glm::vec2 c(center);
  float r = std::fabs(radius);
  if (direction == CapsuleDirection::Z) {
    out.Circle(toBody.Apply(c), r * toBody.MaxScale());
    return;
  }
  glm::vec2 axis = direction == CapsuleDirection::X ? glm::vec2(1, 0) : glm::vec2(0, 1);
  // The column of the axis at right angles to the capsule; its length is the scale of the width.
  glm::vec2 across = direction == CapsuleDirection::X ? toBody.A[1] : toBody.A[0];
  float rw = r * glm::length(across);
  glm::vec2 p1 = toBody.Apply(c - axis * (std::fabs(height) * 0.5f));
  glm::vec2 p2 = toBody.Apply(c + axis * (std::fabs(height) * 0.5f));
  float len = glm::distance(p1, p2);
  // Doubling only the x scale of that capsule gives rw 1 against a half length of 1, so it becomes
  // a ball. Returning here also keeps len above zero for the division below.
  if (len * 0.5f <= rw + 1e-5f) {  // shorter than its width: a ball
    out.Circle((p1 + p2) * 0.5f, rw);
    return;
  }
  glm::vec2 u = (p2 - p1) / len;
  glm::vec2 n(-u.y, u.x);
  glm::vec2 q1 = p1 + u * rw, q2 = p2 - u * rw;
  out.Circle(q1, rw);
  out.Circle(q2, rw);
  out.Box({q1 - n * rw, q2 - n * rw, q2 + n * rw, q1 + n * rw});
}
uint64_t CapsuleCollider::ShapeHash() const {
  return Hasher{HashCommon(3)}.Add(radius).Add(height).Add(direction).Add(center).h;
}

void PolygonCollider::Describe(TypeBuilder<PolygonCollider>& t) {
  t.Base<Collider>().Field("points", &PolygonCollider::points).Field("center", &PolygonCollider::center);
}
void PolygonCollider::BuildShapes(const Affine2& toBody, ShapeSink& out) const {
  std::vector<glm::vec2> world;
  world.reserve(points.size());
  for (glm::vec2 p : points) world.push_back(toBody.Apply(center + p));
  out.Outline(world);
}
// The points are hashed in order, so swapping two of them counts as a change even if the count
// stays the same.
uint64_t PolygonCollider::ShapeHash() const {
  Hasher h{HashCommon(4)};
  h.Add(center).Add(points.size());
  for (glm::vec2 p : points) h.Add(p);
  return h.h;
}

// ---------------------------------------------------------------- 2D kinds

void BoxCollider2D::Describe(TypeBuilder<BoxCollider2D>& t) {
  t.Base<Collider2D>().Field("size", &BoxCollider2D::size).Field("offset", &BoxCollider2D::offset);
}
void BoxCollider2D::BuildShapes(const Affine2& toBody, ShapeSink& out) const { AddBox(offset, size, toBody, out); }
uint64_t BoxCollider2D::ShapeHash() const { return Hasher{HashCommon(5)}.Add(size).Add(offset).h; }

void CircleCollider2D::Describe(TypeBuilder<CircleCollider2D>& t) {
  t.Base<Collider2D>().Field("radius", &CircleCollider2D::radius).Field("offset", &CircleCollider2D::offset);
}
void CircleCollider2D::BuildShapes(const Affine2& toBody, ShapeSink& out) const {
  out.Circle(toBody.Apply(offset), std::fabs(radius) * toBody.MaxScale());
}
uint64_t CircleCollider2D::ShapeHash() const { return Hasher{HashCommon(6)}.Add(radius).Add(offset).h; }

}  // namespace yoink
