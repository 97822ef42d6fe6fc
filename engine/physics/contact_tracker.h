#pragma once
// Inside the physics module: the contact bookkeeping of one BoxWorld. It keeps
// the touching collider pairs Box2D reports, finds the trigger overlaps Box2D
// does not pair (a trigger and a kinematic body), sweeps the triggers a moving
// body passed through within a step, and after the step tells the components of
// both objects (OnTriggerEnter, OnTriggerExit, OnCollisionEnter and their 2D
// forms) in the order the pairs were met. Not for game code.

#include "engine/core/ref.h"

#include <box2d/box2d.h>
#include <glm/vec2.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace yoink {

class Component;
class GameObject;
struct Contact;

namespace physics_detail {

class BoxWorld;
struct BodyRec;
struct ColliderRec;

class ContactTracker {
 public:
  // `world` owns the tracker; its layer rules decide which pairs count.
  explicit ContactTracker(BoxWorld& world) : world_(world) {}

  // From Box2D's contact listener, inside the step.
  void Begin(b2Contact* contact);
  void End(b2Contact* contact);

  // Around Box2D's step. Before: where each moving body starts (the plane
  // world's dynamic bodies). After: the kinematic bodies' trigger overlaps and
  // the triggers each moving body swept through.
  void BeforeStep(const std::vector<std::unique_ptr<BodyRec>>& bodies);
  void AfterStep(const std::vector<std::unique_ptr<BodyRec>>& bodies);

  // Delivers what changed since the last call in the order it happened: pairs
  // that came apart first, then by how far along the step each was met (a
  // trigger passed through gets its enter and its exit there). A component or
  // object destroyed by an earlier call is not called.
  void Dispatch();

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
  Pair& PairFor(ColliderRec* a, ColliderRec* b, uint64_t key);
  void MarkDirty(uint64_t key, Pair& p);
  // Box2D pairs nothing without a dynamic body: the kinematic bodies' trigger
  // overlaps are found here and merged with those found the step before.
  void ManualTriggers(const std::vector<std::unique_ptr<BodyRec>>& bodies);
  // Sweeps each body that moved this step along its move against the triggers in
  // its way: a trigger crossed and left within the step still gets its enter and
  // exit, and every enter is ordered by where along the move it came.
  void SweepTriggers();
  void Deliver(const Event& e);
  void DeliverTo(GameObject* receiver, const Contact& c, bool enter, bool trigger);

  BoxWorld& world_;
  std::unordered_map<uint64_t, Pair> pairs_;
  std::vector<uint64_t> dirtyPairs_;
  std::vector<uint64_t> manualKeys_;
  std::vector<uint64_t> scratchKeys_;
  std::vector<std::pair<BodyRec*, b2Vec2>> moveFrom_;  // moving bodies and where they started the step
  std::vector<Crossing> crossings_;
};

}  // namespace physics_detail
}  // namespace yoink
