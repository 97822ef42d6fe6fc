/*
 * Turns Box2D's fixture contacts into one enter or exit per pair of colliders and calls the
 * components on both sides. Begin and End count contacts and mark pairs dirty; BeforeStep notes
 * where dynamic bodies start, and AfterStep adds the trigger overlaps and crossings that those
 * contacts miss. Dispatch then compares each dirty pair with what was last reported, orders the
 * events along the move and delivers them. The order is BeforeStep, the world's step, AfterStep,
 * Dispatch, so components are called from Dispatch and not from inside a contact callback.
 */
#include "engine/physics/contact_tracker.h"

#include "engine/physics/box_world.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/colliders.h"
#include "engine/physics/fixture_query.h"

#include <box2d/b2_distance.h>

#include <algorithm>

namespace yoink::physics_detail {

// The lower serial takes the high 32 bits, so both argument orders give one key: serials 7 and 3
// make (3 << 32) | 7 either way.
uint64_t ContactTracker::PairKey(const ColliderRec* a, const ColliderRec* b) {
  uint64_t lo = std::min(a->serial, b->serial), hi = std::max(a->serial, b->serial);
  return (lo << 32) | hi;
}

// Side A is the collider with the lower serial, matching PairKey; the stored normal depends on
// this.
ContactTracker::Pair ContactTracker::MakePair(ColliderRec* a, ColliderRec* b) {
  if (a->serial > b->serial) std::swap(a, b);
  Pair p;
  p.colA = Ref<Component>(a->comp);
  p.colB = Ref<Component>(b->comp);
  p.objA = Ref<GameObject>(a->obj);
  p.objB = Ref<GameObject>(b->obj);
  // The body's object is kept only when it differs from the collider's own, so an object holding
  // both is not told twice.
  if (a->attached && a->attached->obj != a->obj) p.bodyA = Ref<GameObject>(a->attached->obj);
  if (b->attached && b->attached->obj != b->obj) p.bodyB = Ref<GameObject>(b->attached->obj);
  return p;
}

ContactTracker::Pair& ContactTracker::PairFor(ColliderRec* a, ColliderRec* b, uint64_t key) {
  auto [it, inserted] = pairs_.try_emplace(key);
  if (inserted) it->second = MakePair(a, b);
  return it->second;
}

// The flag keeps a key from entering the list twice; Dispatch clears it.
void ContactTracker::MarkDirty(uint64_t key, Pair& p) {
  if (p.dirty) return;
  p.dirty = true;
  dirtyPairs_.push_back(key);
}

void ContactTracker::Begin(b2Contact* contact) {
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  ColliderRec* a = RecOf(fa);
  ColliderRec* b = RecOf(fb);
  if (!a || !b || a == b) return;
  uint64_t key = PairKey(a, b);
  Pair& p = PairFor(a, b, key);
  // Only the first contact of a fresh pair sets its kind, points and normal; further fixtures just
  // raise the count. A pair that ends and begins again before Dispatch is still reported, so it
  // keeps its old data and sends no event.
  if (p.count == 0 && !p.manual && !p.reported) {
    p.trigger = fa->IsSensor() || fb->IsSensor();
    p.pointCount = 0;
    if (!p.trigger) {
      b2WorldManifold wm;
      contact->GetWorldManifold(&wm);
      int n = std::min(contact->GetManifold()->pointCount, 2);
      p.pointCount = n;
      for (int i = 0; i < n; ++i) p.points[static_cast<size_t>(i)] = G(wm.points[i]);
      glm::vec2 normal = G(wm.normal);  // from fixture A to fixture B
      // Box2D may order the fixtures the other way round, so the normal is flipped where needed to
      // point from side A to side B.
      p.normal = a->serial < b->serial ? normal : -normal;
    }
  }
  ++p.count;
  MarkDirty(key, p);
}

void ContactTracker::End(b2Contact* contact) {
  ColliderRec* a = RecOf(contact->GetFixtureA());
  ColliderRec* b = RecOf(contact->GetFixtureB());
  if (!a || !b || a == b) return;
  uint64_t key = PairKey(a, b);
  auto it = pairs_.find(key);
  if (it == pairs_.end()) return;
  // Colliders with several fixtures stay in touch until the last contact ends. The clamp keeps an
  // unmatched End from making the count negative.
  it->second.count = std::max(0, it->second.count - 1);
  MarkDirty(key, it->second);
}

void ContactTracker::BeforeStep(const std::vector<std::unique_ptr<BodyRec>>& bodies) {
  moveFrom_.clear();
  // In the 2D world the list stays empty, so SweepTriggers finds no crossings there.
  if (world_.Is2D()) return;
  for (const auto& b : bodies)
    if (b->type == b2_dynamicBody) moveFrom_.emplace_back(b.get(), b->body->GetPosition());
}

void ContactTracker::AfterStep(const std::vector<std::unique_ptr<BodyRec>>& bodies) {
  ManualTriggers(bodies);
  SweepTriggers();
}

// Finds triggers that a dynamic body met during the step, including those it entered and left
// between two positions, by casting each of its fixtures along the move.
void ContactTracker::SweepTriggers() {
  crossings_.clear();
  for (const auto& [mover, from] : moveFrom_) {
    BodyRec* b = mover;  // a plain name the query below can capture
    b2Vec2 to = b->body->GetPosition();
    b2Vec2 move = to - from;
    if (move.LengthSquared() < 1e-10f) continue;
    // The start position is paired with the final rotation: the cast is a straight slide, and
    // turning within the step is ignored.
    b2Transform start(from, b->body->GetTransform().q);
    for (b2Fixture* f = b->body->GetFixtureList(); f; f = f->GetNext()) {
      ColliderRec* rf = RecOf(f);
      if (!rf) continue;
      b2AABB now = f->GetAABB(0);
      b2AABB box;
      // Joins the box at the end with the same box moved back to the start: [9, 10] after a move
      // of 5 becomes [4, 10].
      box.lowerBound = b2Min(now.lowerBound, now.lowerBound - move);
      box.upperBound = b2Max(now.upperBound, now.upperBound - move);
      QueryFixtures(world_.World(), box, [&](b2Fixture* g) {
        // Each return in this callback skips one candidate and the query goes on. At least one of
        // the two must be a sensor.
        if (g->GetBody() == f->GetBody() || (!f->IsSensor() && !g->IsSensor())) return;
        ColliderRec* rg = RecOf(g);
        if (!rg || rg == rf || !world_.ShouldCollide(f, g)) return;
        b2ShapeCastInput in;
        in.proxyA.Set(g->GetShape(), 0);
        in.proxyB.Set(f->GetShape(), 0);
        in.transformA = g->GetBody()->GetTransform();
        in.transformB = start;
        in.translationB = move;
        b2ShapeCastOutput out;
        // The cast also fails when the shapes overlap at the start. Otherwise lambda is the
        // fraction of the move at first touch.
        if (!b2ShapeCast(&out, &in) || out.lambda < 0.0f || out.lambda > 1.0f) return;
        uint64_t key = PairKey(rf, rg);
        auto it = pairs_.find(key);
        if (it != pairs_.end() && it->second.reported) return;  // touching before the step: nothing new
        // Still touching at the end: the world reports that pair itself (at its next step).
        bool through = !b2TestOverlap(f->GetShape(), 0, g->GetShape(), 0, b->body->GetTransform(),
                                      g->GetBody()->GetTransform());
        crossings_.push_back({key, rf, rg, out.lambda, out.point, through});
      });
    }
  }
  // Sorting first makes the duplicate removal below keep the earliest touch of each pair; the key
  // gives equal fractions a fixed order.
  std::sort(crossings_.begin(), crossings_.end(), [](const Crossing& x, const Crossing& y) {
    return x.along < y.along || (x.along == y.along && x.key < y.key);
  });
  // One crossing per pair: the first.
  for (size_t i = 0; i < crossings_.size(); ++i)
    for (size_t j = i + 1; j < crossings_.size();)
      if (crossings_[j].key == crossings_[i].key)
        crossings_.erase(crossings_.begin() + static_cast<std::ptrdiff_t>(j));
      else
        ++j;
}

// A trigger touched by a kinematic body (or touching one) reports like any other.
void ContactTracker::ManualTriggers(const std::vector<std::unique_ptr<BodyRec>>& bodies) {
  scratchKeys_.clear();
  for (const auto& b : bodies) {
    if (b->type != b2_kinematicBody) continue;
    for (b2Fixture* f = b->body->GetFixtureList(); f; f = f->GetNext()) {
      ColliderRec* rf = RecOf(f);
      if (!rf) continue;
      QueryFixtures(world_.World(), f->GetAABB(0), [&](b2Fixture* g) {
        // Box2D makes contacts only when one of the bodies is dynamic, so those pairs are already
        // counted by Begin. This leaves kinematic against kinematic or static.
        if (g->GetBody() == f->GetBody() || g->GetBody()->GetType() == b2_dynamicBody) return;
        if (!f->IsSensor() && !g->IsSensor()) return;
        ColliderRec* rg = RecOf(g);
        if (!rg || rg == rf || !world_.LayersCollide(rf->layer, rg->layer)) return;
        if (!b2TestOverlap(f->GetShape(), 0, g->GetShape(), 0, f->GetBody()->GetTransform(), g->GetBody()->GetTransform()))
          return;
        uint64_t key = PairKey(rf, rg);
        PairFor(rf, rg, key);  // the record the merge below marks
        scratchKeys_.push_back(key);
      });
    }
  }
  if (scratchKeys_.empty() && manualKeys_.empty()) return;
  // The merge needs sorted keys without repeats. Repeats arise when both bodies are kinematic, as
  // each finds the other, or when colliders have several fixtures.
  std::sort(scratchKeys_.begin(), scratchKeys_.end());
  scratchKeys_.erase(std::unique(scratchKeys_.begin(), scratchKeys_.end()), scratchKeys_.end());
  size_t i = 0, k = 0;
  // Walks the last overlaps and the current ones side by side. With {2, 5} before and {5, 9} now,
  // 2 loses its manual mark, 5 is left alone and 9 gains one.
  while (i < manualKeys_.size() || k < scratchKeys_.size()) {
    if (k >= scratchKeys_.size() || (i < manualKeys_.size() && manualKeys_[i] < scratchKeys_[k])) {
      auto it = pairs_.find(manualKeys_[i]);  // no longer overlapping
      if (it != pairs_.end()) {
        it->second.manual = false;
        MarkDirty(it->first, it->second);
      }
      ++i;
    } else if (i >= manualKeys_.size() || scratchKeys_[k] < manualKeys_[i]) {
      auto it = pairs_.find(scratchKeys_[k]);  // newly overlapping
      if (it != pairs_.end()) {
        if (it->second.count == 0 && !it->second.reported) it->second.trigger = true;
        it->second.manual = true;
        MarkDirty(it->first, it->second);
      }
      ++k;
    } else {
      ++i;
      ++k;
    }
  }
  // The current keys become the previous set for the next step.
  manualKeys_.swap(scratchKeys_);
}

void ContactTracker::Dispatch() {
  std::vector<uint64_t> dirty;
  // Taking the list first means pairs marked dirty by a callback wait for the next Dispatch.
  dirty.swap(dirtyPairs_);
  std::vector<Event> events;
  // A pair without a recorded crossing is placed at the end of the move.
  auto alongFor = [&](uint64_t key) {
    for (const Crossing& c : crossings_)
      if (c.key == key) return c.along;
    return 1.0f;
  };
  for (uint64_t key : dirty) {
    auto it = pairs_.find(key);
    if (it == pairs_.end()) continue;
    Pair& p = it->second;
    p.dirty = false;
    bool touching = p.count > 0 || p.manual;
    // A pair that began and ended since the last Dispatch is not touching and was never reported,
    // so it makes no event here and is erased below.
    if (touching != p.reported) {
      p.reported = touching;
      // What was left happened before anything met along the move.
      events.push_back({p, touching, touching ? alongFor(key) : 0.0f});
    }
    if (!touching) pairs_.erase(it);
  }
  // Triggers passed through within the step: an enter and an exit at their place
  // along the move (a pair the world reports as touching now already has its enter).
  for (const Crossing& c : crossings_) {
    if (!c.through) continue;
    auto it = pairs_.find(c.key);
    if (it != pairs_.end() && (it->second.reported || it->second.count > 0 || it->second.manual)) continue;
    if (!c.a->comp || !c.b->comp) continue;
    Pair p = MakePair(c.a, c.b);
    p.trigger = true;
    p.pointCount = 1;
    p.points[0] = G(c.point);
    events.push_back({p, true, c.along});
    Event leave{p, false, c.along};
    leave.pair.pointCount = 0;
    events.push_back(leave);
  }
  crossings_.clear();
  // Exits of ended pairs come first at 0, then crossings by fraction, then other enters at 1. The
  // sort must be stable: a passed trigger's enter and exit share one fraction and have to stay in
  // that order.
  std::stable_sort(events.begin(), events.end(), [](const Event& x, const Event& y) { return x.along < y.along; });
  // Events carry copies of their pairs, so callbacks may change the pairs without disturbing this
  // loop.
  for (const Event& e : events) Deliver(e);
}

void ContactTracker::Deliver(const Event& e) {
  const Pair& p = e.pair;
  if (!e.enter && !p.trigger) return;  // solid contacts report their start only
  Contact forA;
  forA.other = p.objB;
  forA.otherCollider = p.colB;
  forA.ownCollider = p.colA;
  forA.is2D = world_.Is2D();
  forA.pointCount = e.enter ? p.pointCount : 0;
  for (int i = 0; i < forA.pointCount; ++i) forA.points[static_cast<size_t>(i)] = glm::vec3(p.points[static_cast<size_t>(i)], 0.0f);
  // The stored normal runs from A to B, so each side receives the one that points towards itself.
  forA.normal = glm::vec3(-p.normal, 0.0f);
  Contact forB = forA;
  forB.other = p.objA;
  forB.otherCollider = p.colA;
  forB.ownCollider = p.colB;
  forB.normal = glm::vec3(p.normal, 0.0f);
  DeliverTo(p.objA.Get(), forA, e.enter, p.trigger);
  // The body's object hears the same contact right after the collider's object, with the collider
  // still named as its own.
  if (p.bodyA) DeliverTo(p.bodyA.Get(), forA, e.enter, p.trigger);
  DeliverTo(p.objB.Get(), forB, e.enter, p.trigger);
  if (p.bodyB) DeliverTo(p.bodyB.Get(), forB, e.enter, p.trigger);
}

void ContactTracker::DeliverTo(GameObject* receiver, const Contact& c, bool enter, bool trigger) {
  if (!receiver) return;
  // Collected before any call, since a callback may add or remove components and upset a loop over
  // the live list.
  std::vector<Ref<Component>> targets;
  targets.reserve(receiver->Components().size());
  for (const auto& comp : receiver->Components()) targets.emplace_back(comp.get());
  const bool is2D = world_.Is2D();
  const char* hook = trigger ? (enter ? "OnTriggerEnter" : "OnTriggerExit") : "OnCollisionEnter";
  using Callback = void (Component::*)(const Contact&);
  const Callback call = !trigger ? (is2D ? &Component::OnCollisionEnter2D : &Component::OnCollisionEnter)
                        : enter  ? (is2D ? &Component::OnTriggerEnter2D : &Component::OnTriggerEnter)
                                 : (is2D ? &Component::OnTriggerExit2D : &Component::OnTriggerExit);
  for (const Ref<Component>& ref : targets) {
    Component* comp = ref.Get();
    // Tested just before each call, so a component that an earlier callback disabled is skipped.
    if (!comp || !comp->IsActiveAndEnabled()) continue;
    // A standard exception from one component is logged, and the remaining components still get
    // their call.
    try {
      (comp->*call)(c);
    } catch (const std::exception& ex) {
      world_.GetEngine().GetLog().Error("{}.{}{} on {} failed: {}", comp->Type().name, hook, is2D ? "2D" : "", comp->Object().Name(), ex.what());
    }
  }
}

}  // namespace yoink::physics_detail
