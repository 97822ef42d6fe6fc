/*
 * Keeps a body's velocity available whether or not it is in a world. With a record, reads come
 * from the Box2D body; without one they come from the pending values, which OnEnable applies to a
 * new body and OnDisable refills from the old. Angular velocity is in degrees outside and radians
 * inside Box2D, converted here.
 */
#include "engine/physics/rigidbody.h"

#include "engine/physics/box_world.h"
#include "engine/physics/physics.h"

#include <glm/trigonometric.hpp>

namespace yoink {

namespace {
// Inherited fields such as &BodyBase::mass are pointers to members of BodyBase, so they are cast
// to the T that the builder describes.
template <typename T, typename Base, typename M>
M T::*As(M Base::*m) {
  return static_cast<M T::*>(m);
}
}  // namespace

BodyBase::~BodyBase() {
  if (rec_ && world_) world_->RemoveBody(rec_);
  rec_ = nullptr;
}

void BodyBase::OnEnable() {
  Physics* physics = Physics::Find(*this, warned_);
  if (!physics || rec_) return;
  world_ = &physics->WorldFor(Is2D());
  rec_ = world_->AddBody(*this);
  // The record is used at once, so AddBody has to return it with its b2Body already made.
  rec_->body->SetLinearVelocity({pendingVelocity_.x, pendingVelocity_.y});
  rec_->body->SetAngularVelocity(glm::radians(pendingAngular_));
}

void BodyBase::OnDisable() {
  if (!rec_ || !world_) return;
  // Kept, so the body moves on as it was when it comes back.
  b2Vec2 v = rec_->body->GetLinearVelocity();
  pendingVelocity_ = {v.x, v.y};
  pendingAngular_ = glm::degrees(rec_->body->GetAngularVelocity());
  // The velocities are read before this call, as the record must not be used after it.
  world_->RemoveBody(rec_);
  rec_ = nullptr;
}

b2Body* BodyBase::Body() const { return rec_ ? rec_->body : nullptr; }

glm::vec2 BodyBase::LinearVelocity2() const {
  if (!rec_) return pendingVelocity_;
  b2Vec2 v = rec_->body->GetLinearVelocity();
  return {v.x, v.y};
}

void BodyBase::SetLinearVelocity2(glm::vec2 v) {
  pendingVelocity_ = v;
  if (rec_) {
    rec_->body->SetLinearVelocity({v.x, v.y});
    // A sleeping body is not simulated, so a real velocity wakes it; setting zero leaves a resting
    // body asleep.
    if (v.x != 0 || v.y != 0) rec_->body->SetAwake(true);
  }
}

float BodyBase::AngularVelocity() const {
  return rec_ ? glm::degrees(rec_->body->GetAngularVelocity()) : pendingAngular_;
}

void BodyBase::SetAngularVelocity(float degreesPerSecond) {
  pendingAngular_ = degreesPerSecond;
  if (rec_) rec_->body->SetAngularVelocity(glm::radians(degreesPerSecond));
}

// Only notes the target on the record. A second call before it is used replaces the first, and
// without a record the request is dropped, not kept as a velocity would be.
void BodyBase::MoveTo(glm::vec2 p) {
  if (!rec_) return;
  rec_->hasMove = true;
  rec_->moveTarget = {p.x, p.y};
}

void Rigidbody::Describe(TypeBuilder<Rigidbody>& t) {
  t.Field("isKinematic", &Rigidbody::isKinematic)
      .Field("useGravity", &Rigidbody::useGravity)
      .Field("gravityScale", As<Rigidbody>(&BodyBase::gravityScale))
      .Field("mass", As<Rigidbody>(&BodyBase::mass))
      .Field("drag", &Rigidbody::drag)
      .Field("angularDrag", &Rigidbody::angularDrag)
      .Field("freezeRotation", As<Rigidbody>(&BodyBase::freezeRotation))
      .Field("continuous", &Rigidbody::continuous);
}

void Rigidbody2D::Describe(TypeBuilder<Rigidbody2D>& t) {
  t.Field("bodyType", &Rigidbody2D::bodyType)
      .Field("gravityScale", As<Rigidbody2D>(&BodyBase::gravityScale))
      .Field("mass", As<Rigidbody2D>(&BodyBase::mass))
      .Field("linearDrag", &Rigidbody2D::linearDrag)
      .Field("angularDrag", &Rigidbody2D::angularDrag)
      .Field("freezeRotation", As<Rigidbody2D>(&BodyBase::freezeRotation));
}

// The transform is the truth between steps: a moving body has written itself back
// to it, and a body moved by code follows it at the next step.
glm::vec2 Rigidbody2D::Position() const { return glm::vec2(GetTransform().Position()); }

}  // namespace yoink
