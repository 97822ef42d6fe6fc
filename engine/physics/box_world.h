#pragma once
// Inside the physics module: one Box2D world with the bookkeeping that ties it
// to scene objects: which body each collider belongs to, transforms followed
// both ways, the step. Not for game code.
// Colliders become Box2D shapes through shape_sink.h; the contact pairs and
// their delivery to components are the ContactTracker's (contact_tracker.h);
// the casts and overlaps are WorldQueries (world_queries.h).

#include "engine/physics/contact_tracker.h"
#include "engine/physics/shape_sink.h"
#include "engine/physics/world_queries.h"

#include <box2d/box2d.h>
#include <glm/vec2.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace yoink {

class Engine;
class GameObject;
class Component;
class ColliderBase;
class BodyBase;
class Joint2D;

namespace physics_detail {

struct BodyRec;

struct ColliderRec {
  uint32_t serial = 0;
  ColliderBase* comp = nullptr;
  GameObject* obj = nullptr;
  BodyRec* attached = nullptr;  // null: static, on its own body
  b2Body* ownBody = nullptr;
  std::vector<b2Fixture*> fixtures;
  uint32_t version = 0;
  Affine2 key;                  // the collider-to-body mapping its fixtures were built with
  uint64_t hash = 0;
  int layer = 0;
  bool built = false;
  bool warnedDegenerate = false;
};

struct BodyRec {
  BodyBase* comp = nullptr;
  GameObject* obj = nullptr;
  b2Body* body = nullptr;
  uint32_t version = 0;
  b2Vec2 lastPos{0, 0};
  float lastAngle = 0;
  // properties last applied
  b2BodyType type = b2_dynamicBody;
  float mass = -1, gravity = -1, linDamp = -1, angDamp = -1;
  bool fixedRot = false, bullet = false;
  bool massDirty = true;
  bool hasMove = false;
  b2Vec2 moveTarget{0, 0};
  std::vector<ColliderRec*> colliders;
};

struct JointRec {
  Joint2D* comp = nullptr;
  b2Joint* joint = nullptr;
  BodyRec* bodyA = nullptr;
  BodyRec* bodyB = nullptr;  // null: the world
  // what the joint was made with
  Component* connected = nullptr;
  float distance = -1;
  bool maxOnly = false;
  glm::vec2 anchor{0}, connectedAnchor{0};
  bool collide = false;
};

class BoxWorld : public b2ContactListener, public b2ContactFilter, public b2DestructionListener {
 public:
  BoxWorld(Engine& engine, bool is2D, b2Vec2 gravity);
  ~BoxWorld() override;

  bool Is2D() const { return is2D_; }
  b2World& World() { return *world_; }
  Engine& GetEngine() const { return engine_; }

  // ---- membership (components call these from OnEnable / OnDisable)
  ColliderRec* AddCollider(ColliderBase& c);
  void RemoveCollider(ColliderRec* r);
  BodyRec* AddBody(BodyBase& b);
  void RemoveBody(BodyRec* r);
  JointRec* AddJoint(Joint2D& j);
  void RemoveJoint(JointRec* r);

  // ---- the step: Sync, then Step (moves, simulates, writes transforms back,
  // gathers contact changes), then Dispatch (delivers them to components).
  void Sync();
  void Step(float dt);
  void Dispatch();

  // ---- settings
  void SetLayerCollision(int a, int b, bool collide);
  bool LayersCollide(int a, int b) const;

  // ---- queries (callers sync first)
  WorldQueries Queries() const { return WorldQueries(*world_); }

  size_t BodyCount() const { return bodies_.size(); }

  // b2ContactListener
  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;
  // b2ContactFilter
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
  // b2DestructionListener
  void SayGoodbye(b2Joint* joint) override;
  void SayGoodbye(b2Fixture*) override {}

 private:
  void Rebuild(ColliderRec& c);
  void DestroyFixtures(ColliderRec& c);
  BodyRec* FindBodyFor(const GameObject& obj) const;
  void SyncBody(BodyRec& b);
  void SyncCollider(ColliderRec& c);
  void SyncJoint(JointRec& j);
  void ApplyMass(BodyRec& b);
  void WriteBack();

  Engine& engine_;
  bool is2D_;
  std::unique_ptr<b2World> world_;
  b2Body* ground_ = nullptr;
  std::array<uint32_t, 32> matrix_{};
  uint32_t nextSerial_ = 1;
  bool attachDirty_ = true;

  std::vector<std::unique_ptr<ColliderRec>> colliders_;
  std::vector<std::unique_ptr<BodyRec>> bodies_;
  std::vector<std::unique_ptr<JointRec>> joints_;
  std::unordered_map<const GameObject*, BodyRec*> bodyByObject_;

  ContactTracker contacts_{*this};
};

}  // namespace physics_detail
}  // namespace yoink
