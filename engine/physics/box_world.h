#pragma once
// Inside the physics module: one Box2D world with the bookkeeping that ties it
// to scene objects (which body each collider belongs to, transforms followed,
// contact pairs tracked, events delivered). Not for game code.
// Membership, sync and the step are in box_world.cpp, the contact bookkeeping
// in world_contacts.cpp, the queries in world_queries.cpp; colliders become
// Box2D shapes through shape_sink.h.

#include "engine/core/contact.h"
#include "engine/core/ref.h"
#include "engine/physics/shape_sink.h"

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
  bool hitTriggers = true;
  bool startInColliders = false;

  // ---- queries (callers sync first)
  struct Hit {
    ColliderRec* rec;
    b2Vec2 point, normal, centroid;
    float fraction;
  };
  bool Passes(const b2Fixture* f, uint32_t mask, bool triggers) const;
  std::vector<Hit> RayAll(b2Vec2 p1, b2Vec2 p2, uint32_t mask, bool triggers, bool closestOnly);
  std::vector<Hit> CircleCastAll(b2Vec2 origin, float radius, b2Vec2 translation, uint32_t mask, bool triggers);
  std::vector<ColliderRec*> OverlapPoint(b2Vec2 p, uint32_t mask, bool triggers);
  std::vector<ColliderRec*> OverlapCircle(b2Vec2 c, float radius, uint32_t mask, bool triggers);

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
  struct Pair {
    Ref<Component> colA, colB;
    Ref<GameObject> objA, objB;    // the colliders' objects
    Ref<GameObject> bodyA, bodyB;  // their bodies' objects, when other than the colliders'
    int count = 0;                 // touching fixture pairs reported by the world
    bool manual = false;           // overlapping triggers the world does not pair (no dynamic body)
    bool reported = false;         // what the components were last told
    bool trigger = false;
    bool dirty = false;
    int pointCount = 0;
    std::array<glm::vec2, 2> points{};
    glm::vec2 normal{0.0f};        // from A towards B
  };
  struct Event {
    Pair pair;
    bool enter;
    float along = 1.0f;            // how far through the step it happened (0..1), for the order
  };
  // A trigger a moving body passed through between two steps, or began to touch
  // part way through one: where along the body's move it was first met.
  struct Crossing {
    uint64_t key;
    ColliderRec* a;
    ColliderRec* b;
    float along;
    b2Vec2 point;
    bool through;                  // left again by the end of the step (else the world reports it)
  };

  static uint64_t PairKey(const ColliderRec* a, const ColliderRec* b);
  static Pair MakePair(ColliderRec* a, ColliderRec* b);
  // Sweeps each body that moved this step along its move against the triggers in
  // its way: a trigger crossed and left within the step still gets its enter and
  // exit, and every enter is ordered by where along the move it came.
  void SweepTriggers();
  Pair& PairFor(ColliderRec* a, ColliderRec* b, uint64_t key);
  void MarkDirty(uint64_t key, Pair& p);
  void Rebuild(ColliderRec& c);
  void DestroyFixtures(ColliderRec& c);
  BodyRec* FindBodyFor(const GameObject& obj) const;
  void SyncBody(BodyRec& b);
  void SyncCollider(ColliderRec& c);
  void SyncJoint(JointRec& j);
  void ApplyMass(BodyRec& b);
  void WriteBack();
  void ManualTriggers();
  void Deliver(const Event& e);
  void DeliverTo(GameObject* receiver, const Contact& c, bool enter, bool trigger);

  Engine& engine_;
  bool is2D_;
  std::unique_ptr<b2World> world_;
  b2Body* ground_ = nullptr;
  std::array<uint32_t, 32> matrix_{};
  uint32_t nextSerial_ = 1;
  bool attachDirty_ = true;
  bool stepping_ = false;

  std::vector<std::unique_ptr<ColliderRec>> colliders_;
  std::vector<std::unique_ptr<BodyRec>> bodies_;
  std::vector<std::unique_ptr<JointRec>> joints_;
  std::unordered_map<const GameObject*, BodyRec*> bodyByObject_;

  std::unordered_map<uint64_t, Pair> pairs_;
  std::vector<uint64_t> dirtyPairs_;
  std::vector<uint64_t> manualKeys_;
  std::vector<uint64_t> scratchKeys_;
  std::vector<Event> events_;
  std::vector<std::pair<BodyRec*, b2Vec2>> moveFrom_;  // moving bodies and where they started the step
  std::vector<Crossing> crossings_;
  std::vector<Ref<Component>> scratchReceivers_;
};

}  // namespace physics_detail
}  // namespace yoink
