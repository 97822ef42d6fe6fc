#pragma once
// Physics: the engine system that runs both physics worlds.
//
//   engine.AddSystem(std::make_unique<Physics>(engine));
//   ...
//   Physics* physics = GetEngine().GetSystem<Physics>();
//   if (auto hit = physics->Linecast(a, b, layerTrap)) hit->object->Name();
//
// The plane world (Rigidbody, Collider and its kinds) is 3D physics restricted to
// the z = 0 plane, zero gravity unless set. The 2D world (Rigidbody2D,
// Collider2D kinds, joints) is separate, gravity (0, -9.81) unless set; the two
// never touch each other.
//
// Each fixed step, after FixedUpdate: colliders and bodies are brought up to date
// with their transforms (moved objects, changed fields), both worlds are stepped
// by the fixed delta, moving bodies write their positions back, then contact
// events are delivered to every enabled component of both objects involved (and
// of the body's object, when the collider sits on a child of its body):
//   OnTriggerEnter / OnTriggerExit    once each per pair of colliders, when either
//                                     is a trigger and at least one has a body;
//   OnCollisionEnter                  once per pair of solid colliders starting to
//                                     touch, with up to two points and the normal
//                                     pointing from the other collider towards
//                                     the receiver;
//   the same with a 2D suffix for the 2D world (Contact::is2D set).
// A collider disabled or destroyed (or its object deactivated or destroyed) while
// overlapping a trigger produces OnTriggerExit after the next step; the side that
// is gone gets nothing, and the survivor's Contact may hold empty refs for it.
// Objects destroyed inside a callback stay until the end-of-frame flush; each
// receiver is checked to still exist just before its callback.
//
// Queries see the colliders where their objects are now (transforms are synced
// first). Triggers: queries hit them unless told otherwise (QueryTriggers::Ignore),
// or unless the world's queriesHitTriggers is cleared. Plane-world rays do not
// hit a collider they start inside; 2D casts do, at distance 0 (unless
// queriesStartInColliders2D is cleared). An unlimited cast distance reaches 1000
// units. Layer masks have bit n set for layer n.

#include "engine/core/engine.h"
#include "engine/core/ref.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigidbody.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace yoink {

namespace physics_detail {
class BoxWorld;
struct QueryFilter;
}

inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
inline constexpr float kUnlimitedDistance = std::numeric_limits<float>::infinity();

enum class QueryTriggers { UseGlobal, Ignore, Collide };

struct RaycastHit {
  glm::vec3 point{0.0f};   // z = 0
  glm::vec3 normal{0.0f};  // the surface normal at the point, z = 0
  float distance = 0;      // from the cast's origin, in the plane
  float fraction = 0;      // of the cast's length
  Ref<Collider> collider;
  Ref<GameObject> object;  // the collider's object
  Ref<Rigidbody> rigidbody;
};

struct RaycastHit2D {
  glm::vec2 point{0.0f};
  glm::vec2 normal{0.0f};
  glm::vec2 centroid{0.0f};  // where the cast shape's centre is at the hit
  float distance = 0;
  float fraction = 0;
  Ref<Collider2D> collider;
  Ref<GameObject> object;
  Ref<Rigidbody2D> rigidbody;
};

class Physics : public EngineSystem {
 public:
  explicit Physics(Engine& engine);
  ~Physics() override;
  Physics(const Physics&) = delete;
  Physics& operator=(const Physics&) = delete;

  void FixedStep() override;

  Engine& GetEngine() const { return engine_; }

  // ---- plane world
  void SetGravity(const glm::vec3& g);
  glm::vec3 Gravity() const;
  // Whether colliders on layers a and b touch (both directions). Default: all do.
  void SetLayerCollision(int a, int b, bool collide);
  bool LayersCollide(int a, int b) const;
  bool queriesHitTriggers = true;

  // The nearest collider on the segment from `from` to `to`.
  std::optional<RaycastHit> Linecast(const glm::vec3& from, const glm::vec3& to, uint32_t layerMask = kAllLayers,
                                     QueryTriggers triggers = QueryTriggers::UseGlobal);
  // The nearest collider that a circle of `radius` meets on its way from `from` to
  // `to`: a thick line, as wide as what is drawn along it. One the circle already
  // overlaps at `from` is met there, at distance 0.
  std::optional<RaycastHit> CircleLinecast(const glm::vec3& from, const glm::vec3& to, float radius,
                                           uint32_t layerMask = kAllLayers,
                                           QueryTriggers triggers = QueryTriggers::UseGlobal);
  std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                    float maxDistance = kUnlimitedDistance, uint32_t layerMask = kAllLayers,
                                    QueryTriggers triggers = QueryTriggers::UseGlobal);
  // Every collider on the ray, once each, nearest first.
  std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                     float maxDistance = kUnlimitedDistance, uint32_t layerMask = kAllLayers,
                                     QueryTriggers triggers = QueryTriggers::UseGlobal);
  // Colliders containing the point / overlapping the circle, once each.
  std::vector<Collider*> OverlapPoint(const glm::vec3& point, uint32_t layerMask = kAllLayers,
                                      QueryTriggers triggers = QueryTriggers::UseGlobal);
  std::vector<Collider*> OverlapCircle(const glm::vec3& center, float radius, uint32_t layerMask = kAllLayers,
                                       QueryTriggers triggers = QueryTriggers::UseGlobal);

  // ---- 2D world
  void SetGravity2D(const glm::vec2& g);
  glm::vec2 Gravity2D() const;
  void SetLayerCollision2D(int a, int b, bool collide);
  bool LayersCollide2D(int a, int b) const;
  bool queriesHitTriggers2D = true;
  bool queriesStartInColliders2D = true;

  std::vector<Collider2D*> OverlapPoint2D(const glm::vec2& point, uint32_t layerMask = kAllLayers);
  // Every collider on the ray / swept circle, once each, nearest first.
  std::vector<RaycastHit2D> RaycastAll2D(const glm::vec2& origin, const glm::vec2& direction,
                                         float distance = kUnlimitedDistance, uint32_t layerMask = kAllLayers);
  std::vector<RaycastHit2D> CircleCastAll2D(const glm::vec2& origin, float radius, const glm::vec2& direction,
                                            float distance = kUnlimitedDistance, uint32_t layerMask = kAllLayers);

  // ---- both
  // Brings both worlds up to date with transforms and fields now (queries do it themselves).
  void SyncTransforms();
  // One step of both worlds by `dt` outside the frame (what FixedStep does each fixed step).
  void Simulate(float dt);

  // ---- for the physics components
  physics_detail::BoxWorld& PlaneWorld() { return *plane_; }
  physics_detail::BoxWorld& World2D() { return *world2D_; }
  physics_detail::BoxWorld& WorldFor(bool is2D) { return is2D ? *world2D_ : *plane_; }
  // Reports "no Physics system" once per component; returns null then.
  static Physics* Find(Component& c, bool& warned);

 private:
  // What a query sees: the plane world's with its trigger rule, the 2D world's with its settings.
  physics_detail::QueryFilter Filter(uint32_t layerMask, QueryTriggers triggers, bool startInColliders) const;
  physics_detail::QueryFilter Filter2D(uint32_t layerMask) const;

  Engine& engine_;
  std::unique_ptr<physics_detail::BoxWorld> plane_;
  std::unique_ptr<physics_detail::BoxWorld> world2D_;
};

}  // namespace yoink
