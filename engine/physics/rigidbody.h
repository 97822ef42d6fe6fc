#pragma once
// Bodies: what makes colliders move under physics.
//
// Rigidbody (plane world) and Rigidbody2D (2D world) own the colliders on their
// object and on descendants that have no nearer body. After every physics step a
// moving body writes its position (x, y; z is kept) and its turn about z back to
// its object's transform. Moving the object by code teleports the body.
//
// Velocities may be read and set at any time, also before the body exists (the
// value is kept and applied when it does). Kinematic bodies are moved by their
// velocity or MovePosition and are not pushed by anything; dynamic bodies are
// pushed by contacts and gravity (times gravityScale). Field changes apply at
// the next step.
//
// Without a Physics system in the engine a body logs one error and does nothing.

#include "engine/core/component.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <optional>

class b2Body;

namespace yoink {

namespace physics_detail {
class BoxWorld;
struct BodyRec;
}

// What both body kinds share; not a component type of its own.
class BodyBase : public Component {
 public:
  float mass = 1.0f;
  float gravityScale = 1.0f;
  bool freezeRotation = false;

  ~BodyBase() override;
  void OnEnable() override;
  void OnDisable() override;

  virtual bool Is2D() const = 0;
  virtual bool IsKinematicBody() const = 0;
  virtual bool IsStaticBody() const { return false; }
  virtual float LinearDamping() const = 0;
  virtual float AngularDamping() const = 0;
  virtual bool UsesGravity() const { return true; }
  virtual bool Continuous() const { return false; }

  // Angular velocity about z, in degrees per second.
  float AngularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);

  // ---- for the physics module
  physics_detail::BodyRec* Record() const { return rec_; }
  b2Body* Body() const;

 protected:
  glm::vec2 LinearVelocity2() const;
  void SetLinearVelocity2(glm::vec2 v);
  void MoveTo(glm::vec2 p);

 private:
  friend class Physics;
  friend class physics_detail::BoxWorld;
  physics_detail::BodyRec* rec_ = nullptr;
  physics_detail::BoxWorld* world_ = nullptr;
  glm::vec2 pendingVelocity_{0.0f};
  float pendingAngular_ = 0.0f;
  bool warned_ = false;
};

class Rigidbody : public BodyBase {
  YOINK_COMPONENT(Rigidbody)
 public:
  bool isKinematic = false;
  bool useGravity = true;
  float drag = 0.0f;          // linear damping
  float angularDrag = 0.05f;  // angular damping
  bool continuous = false;    // sweep against other moving bodies too (fast, small objects)

  static void Describe(TypeBuilder<Rigidbody>& t);

  glm::vec3 Velocity() const { return glm::vec3(LinearVelocity2(), 0.0f); }
  void SetVelocity(const glm::vec3& v) { SetLinearVelocity2({v.x, v.y}); }
  bool IsKinematic() const { return isKinematic; }
  void SetIsKinematic(bool on) { isKinematic = on; }
  // Kinematic: sweeps to `p` during the next step (contacts on the way), then stops.
  // Dynamic: placed at `p` before the next step.
  void MovePosition(const glm::vec3& p) { MoveTo({p.x, p.y}); }

  bool Is2D() const override { return false; }
  bool IsKinematicBody() const override { return isKinematic; }
  float LinearDamping() const override { return drag; }
  float AngularDamping() const override { return angularDrag; }
  bool UsesGravity() const override { return useGravity; }
  bool Continuous() const override { return continuous; }
};

enum class RigidbodyType2D { Dynamic, Kinematic, Static };

class Rigidbody2D : public BodyBase {
  YOINK_COMPONENT(Rigidbody2D)
 public:
  RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
  float linearDrag = 0.0f;
  float angularDrag = 0.05f;

  static void Describe(TypeBuilder<Rigidbody2D>& t);

  glm::vec2 Velocity() const { return LinearVelocity2(); }
  void SetVelocity(const glm::vec2& v) { SetLinearVelocity2(v); }
  bool IsKinematic() const { return bodyType == RigidbodyType2D::Kinematic; }
  void MovePosition(const glm::vec2& p) { MoveTo(p); }
  // The body's world position: its object's position in the plane.
  glm::vec2 Position() const;

  bool Is2D() const override { return true; }
  bool IsKinematicBody() const override { return bodyType == RigidbodyType2D::Kinematic; }
  bool IsStaticBody() const override { return bodyType == RigidbodyType2D::Static; }
  float LinearDamping() const override { return linearDrag; }
  float AngularDamping() const override { return angularDrag; }
};

}  // namespace yoink

YOINK_ENUM(yoink::RigidbodyType2D, "Dynamic", "Kinematic", "Static");
