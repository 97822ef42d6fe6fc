/*
 * Keeps a Box2D world in step with the collider, body and joint components, each of which has a
 * record owned here. Sync carries component and Transform changes into Box2D; Step runs Sync,
 * applies requested moves, advances the world, and lets WriteBack copy the new poses to the
 * Transforms. Stored versions and poses tell a move made by game code from one made by the
 * simulation. Contact events gather in contacts_ and are handed on by Dispatch, apart from the
 * step.
 */
#include "engine/physics/box_world.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/colliders.h"
#include "engine/physics/fixture_query.h"
#include "engine/physics/joints_2d.h"
#include "engine/physics/rigidbody.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace yoink::physics_detail {

namespace {
// Drops the record owned by `owners` that is `r`; their order does not matter.
template <typename T>
void SwapRemove(std::vector<std::unique_ptr<T>>& owners, const T* r) {
  // The record is destroyed by pop_back, so other pointers to it must be cleared before the call.
  auto it = std::find_if(owners.begin(), owners.end(), [&](const auto& p) { return p.get() == r; });
  if (it == owners.end()) return;
  std::swap(*it, owners.back());
  owners.pop_back();
}

Affine2 WorldAffine(const Transform& t) {
  // Keeps the x and y parts of the matrix's first two columns and of its translation; depth is
  // dropped.
  const glm::mat4& m = t.LocalToWorld();
  Affine2 a;
  a.A = glm::mat2(glm::vec2(m[0]), glm::vec2(m[1]));
  a.t = glm::vec2(m[3]);
  return a;
}

// The turn about z of a mapping: that of its x axis (its y axis when x is squashed flat).
float AngleOf(const Affine2& a) {
  glm::vec2 x = a.A[0];
  if (glm::dot(x, x) > 1e-12f) return std::atan2(x.y, x.x);
  // A y axis of (-1, 0) gives atan2(1, 0), a quarter turn, matching the second column that Rot
  // builds.
  glm::vec2 y = a.A[1];
  return std::atan2(-y.x, y.y);
}

glm::mat2 Rot(float angle) {
  float c = std::cos(angle), s = std::sin(angle);
  return glm::mat2(glm::vec2(c, s), glm::vec2(-s, c));
}

// Maps world points into the frame of `xf`, after `world`.
Affine2 IntoFrame(const b2Transform& xf, const Affine2& world) {
  // The transpose of a pure rotation is its inverse.
  glm::mat2 inv = glm::transpose(glm::mat2(glm::vec2(xf.q.c, xf.q.s), glm::vec2(-xf.q.s, xf.q.c)));
  Affine2 r;
  r.A = inv * world.A;
  r.t = inv * (world.t - G(xf.p));
  return r;
}

}  // namespace

// ---------------------------------------------------------------- BoxWorld

BoxWorld::BoxWorld(Engine& engine, bool is2D, b2Vec2 gravity) : engine_(engine), is2D_(is2D) {
  world_ = std::make_unique<b2World>(gravity);
  world_->SetContactListener(this);
  world_->SetContactFilter(this);
  world_->SetDestructionListener(this);
  b2BodyDef def;
  // A default body definition is static, so this is a fixed anchor for joints that name no
  // connected body.
  ground_ = world_->CreateBody(&def);
  // With every bit set, all layers collide until told otherwise.
  matrix_.fill(0xFFFFFFFFu);
}

BoxWorld::~BoxWorld() {
  // With the listeners off, no contact or joint callback can reach records that are being torn
  // down.
  world_->SetContactListener(nullptr);
  world_->SetDestructionListener(nullptr);
  // Components that outlive us (there should be none) must not reach back.
  for (auto& c : colliders_) c->comp->rec_ = nullptr;
  for (auto& b : bodies_) b->comp->rec_ = nullptr;
  for (auto& j : joints_) j->comp->rec_ = nullptr;
}

void BoxWorld::SetLayerCollision(int a, int b, bool collide) {
  if (a < 0 || a > 31 || b < 0 || b > 31) return;
  // Row x, bit y. Turning off 3 against 5 clears bit 5 of row 3 and bit 3 of row 5; keeping both
  // halves equal lets LayersCollide read just one.
  auto set = [&](int x, int y) {
    if (collide)
      matrix_[static_cast<size_t>(x)] |= 1u << y;
    else
      matrix_[static_cast<size_t>(x)] &= ~(1u << y);
  };
  set(a, b);
  set(b, a);
  // Box2D keeps its earlier decision for existing contacts until a fixture is refiltered.
  for (auto& c : colliders_)
    for (b2Fixture* f : c->fixtures) f->Refilter();
}

bool BoxWorld::LayersCollide(int a, int b) const {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return (matrix_[static_cast<size_t>(a)] >> b) & 1u;
}

bool BoxWorld::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
  ColliderRec* a = RecOf(fa);
  ColliderRec* b = RecOf(fb);
  // A fixture without a collider record is not subject to layers.
  if (!a || !b) return true;
  if (a == b) return false;
  return LayersCollide(a->layer, b->layer);
}

// ---- membership

ColliderRec* BoxWorld::AddCollider(ColliderBase& c) {
  // Held through a unique_ptr, the record keeps its address when the vector grows, so fixtures can
  // point at it. Fixtures themselves are made in Rebuild.
  auto rec = std::make_unique<ColliderRec>();
  rec->serial = nextSerial_++;
  rec->comp = &c;
  rec->obj = &c.Object();
  // The mask keeps the layer within the 32 rows of matrix_.
  rec->layer = c.Object().Layer() & 31;
  ColliderRec* raw = rec.get();
  colliders_.push_back(std::move(rec));
  return raw;
}

void BoxWorld::RemoveCollider(ColliderRec* r) {
  if (!r) return;
  // Fixtures go before the body, since DestroyBody would free them and leave the record's list
  // dangling.
  DestroyFixtures(*r);
  if (r->ownBody) world_->DestroyBody(r->ownBody);
  r->ownBody = nullptr;
  SwapRemove(colliders_, r);
}

BodyRec* BoxWorld::AddBody(BodyBase& b) {
  auto rec = std::make_unique<BodyRec>();
  rec->comp = &b;
  rec->obj = &b.Object();
  Transform& t = b.Object().GetTransform();
  Affine2 w = WorldAffine(t);
  b2BodyDef def;
  def.type = b.IsStaticBody() ? b2_staticBody : b.IsKinematicBody() ? b2_kinematicBody : b2_dynamicBody;
  def.position = B(w.t);
  def.angle = AngleOf(w);
  rec->body = world_->CreateBody(&def);
  rec->type = def.type;
  // Recording the starting pose and version keeps the SyncBody call below from treating it as a
  // teleport.
  rec->lastPos = def.position;
  rec->lastAngle = def.angle;
  rec->version = t.Version();
  rec->body->GetUserData().pointer = reinterpret_cast<uintptr_t>(rec.get());
  BodyRec* raw = rec.get();
  bodies_.push_back(std::move(rec));
  if (bodyByObject_.count(raw->obj))
    engine_.GetLog().Warning("{} on {}: the object already has a body; the newer one is used", b.Type().name, raw->obj->Name());
  bodyByObject_[raw->obj] = raw;
  // Colliders on this object or its descendants may now belong to this body; the next Sync looks
  // again.
  attachDirty_ = true;
  SyncBody(*raw);
  return raw;
}

void BoxWorld::RemoveBody(BodyRec* r) {
  if (!r) return;
  // A copy is needed because DestroyFixtures erases from r->colliders during the loop.
  std::vector<ColliderRec*> attached = r->colliders;
  for (ColliderRec* c : attached) {
    DestroyFixtures(*c);
    c->attached = nullptr;
    // The next Sync rebuilds the collider on another body above it, or on a static body of its
    // own.
    c->built = false;
  }
  for (auto& j : joints_)
    if (j->bodyA == r || j->bodyB == r) {
      // Joints are destroyed before their body, and both body pointers are cleared so that none
      // refers to the record freed at the end. SyncJoint can make the joint again once its bodies
      // are ready.
      if (j->joint) world_->DestroyJoint(j->joint);
      j->joint = nullptr;
      j->bodyA = j->bodyB = nullptr;
    }
  world_->DestroyBody(r->body);
  auto m = bodyByObject_.find(r->obj);
  // If a newer body had already replaced this one in the map, the map stays as it is.
  if (m != bodyByObject_.end() && m->second == r) {
    bodyByObject_.erase(m);
    // Another body on the same object takes over.
    for (auto& b : bodies_)
      if (b.get() != r && b->obj == r->obj) bodyByObject_[r->obj] = b.get();
  }
  attachDirty_ = true;
  SwapRemove(bodies_, r);
}

JointRec* BoxWorld::AddJoint(Joint2D& j) {
  // Only the record is made here; SyncJoint creates the Box2D joint when both ends are ready.
  auto rec = std::make_unique<JointRec>();
  rec->comp = &j;
  JointRec* raw = rec.get();
  joints_.push_back(std::move(rec));
  return raw;
}

void BoxWorld::RemoveJoint(JointRec* r) {
  if (!r) return;
  if (r->joint) world_->DestroyJoint(r->joint);
  r->joint = nullptr;
  SwapRemove(joints_, r);
}

void BoxWorld::BeginContact(b2Contact* contact) { contacts_.Begin(contact); }
void BoxWorld::EndContact(b2Contact* contact) { contacts_.End(contact); }

void BoxWorld::SayGoodbye(b2Joint* joint) {
  // Box2D calls this when destroying a body takes its joints along. Forgetting the pointer
  // prevents a second destroy.
  if (auto* j = reinterpret_cast<JointRec*>(joint->GetUserData().pointer)) j->joint = nullptr;
}

// ---- sync

BodyRec* BoxWorld::FindBodyFor(const GameObject& obj) const {
  if (bodyByObject_.empty()) return nullptr;
  // The nearest body wins, starting with the object itself: a child's collider joins its parent's
  // body unless the child has one.
  for (const GameObject* o = &obj; o; o = o->Parent()) {
    auto it = bodyByObject_.find(o);
    if (it != bodyByObject_.end()) return it->second;
  }
  return nullptr;
}

void BoxWorld::SyncBody(BodyRec& b) {
  BodyBase& c = *b.comp;
  b2Body* body = b.body;
  b2BodyType type = c.IsStaticBody() ? b2_staticBody : c.IsKinematicBody() ? b2_kinematicBody : b2_dynamicBody;
  if (type != b.type) {
    // SetType and SetFixedRotation make Box2D recompute the mass from the fixtures, so the
    // component's mass must be applied again afterwards.
    body->SetType(type);
    b.type = type;
    b.massDirty = true;
  }
  float gravity = c.UsesGravity() ? c.gravityScale : 0.0f;
  if (gravity != b.gravity) body->SetGravityScale(b.gravity = gravity);
  if (c.LinearDamping() != b.linDamp) body->SetLinearDamping(b.linDamp = std::max(0.0f, c.LinearDamping()));
  if (c.AngularDamping() != b.angDamp) body->SetAngularDamping(b.angDamp = std::max(0.0f, c.AngularDamping()));
  if (c.freezeRotation != b.fixedRot) {
    body->SetFixedRotation(b.fixedRot = c.freezeRotation);
    b.massDirty = true;
  }
  if (c.Continuous() != b.bullet) body->SetBullet(b.bullet = c.Continuous());
  if (c.mass != b.mass) {
    b.mass = c.mass;
    b.massDirty = true;
  }
  Transform& t = b.obj->GetTransform();
  Affine2 w = WorldAffine(t);
  uint32_t v = t.Version();
  if (v != b.version) {  // moved by code: teleport
    b.version = v;
    b2Vec2 p = B(w.t);
    float a = AngleOf(w);
    // A new version that leaves x, y and angle alone neither moves nor wakes the body.
    if (p.x != b.lastPos.x || p.y != b.lastPos.y || a != b.lastAngle) {
      body->SetTransform(p, a);
      body->SetAwake(true);
      b.lastPos = p;
      b.lastAngle = a;
    }
  }
}

void BoxWorld::ApplyMass(BodyRec& b) {
  b.massDirty = false;
  if (b.type != b2_dynamicBody) return;
  b2Body* body = b.body;
  // Starts afresh from the fixtures, so an earlier scaling is not scaled again.
  body->ResetMassData();
  b2MassData md;
  body->GetMassData(&md);
  float want = b.comp->mass > 0 ? b.comp->mass : 1.0f;
  float c2 = b2Dot(md.center, md.center);
  // Box2D gives inertia about the body origin; taking off mass times squared distance leaves it
  // about the centre of mass. That part scales with the mass, and the offset is added back for the
  // new one. Mass 4, inertia 5 and a centre 1 away leave 1; for a wanted mass of 2 that halves to
  // 0.5, plus 2 makes 2.5.
  float about = std::max(0.0f, md.I - md.mass * c2);
  float scale = md.mass > 0 ? want / md.mass : 1.0f;
  md.I = about * scale + want * c2;
  md.mass = want;
  body->SetMassData(&md);
}

void BoxWorld::DestroyFixtures(ColliderRec& c) {
  for (b2Fixture* f : c.fixtures) f->GetBody()->DestroyFixture(f);
  c.fixtures.clear();
  // The body forgets the collider and has its mass recomputed later. c.attached itself is left for
  // the caller to change.
  if (c.attached) {
    auto& v = c.attached->colliders;
    v.erase(std::remove(v.begin(), v.end(), &c), v.end());
    c.attached->massDirty = true;
  }
  c.built = false;
}

void BoxWorld::Rebuild(ColliderRec& c) {
  // Must run while c.attached still names the old body, whose list and mass it updates.
  DestroyFixtures(c);
  c.attached = FindBodyFor(*c.obj);
  Transform& t = c.obj->GetTransform();
  Affine2 w = WorldAffine(t);
  // These stored values are what SyncCollider compares to decide whether a rebuild is due.
  c.version = t.Version();
  c.hash = c.comp->ShapeHash();
  c.layer = c.obj->Layer() & 31;
  b2Body* body;
  Affine2 toBody;
  if (c.attached) {
    if (c.ownBody) world_->DestroyBody(c.ownBody);
    c.ownBody = nullptr;
    body = c.attached->body;
    // The shapes are built in the body's frame, so they carry the collider's offset, turn and
    // scale relative to it.
    toBody = IntoFrame(body->GetTransform(), w);
    c.attached->colliders.push_back(&c);
    c.attached->massDirty = true;
  } else {
    float a = AngleOf(w);
    if (!c.ownBody) {
      b2BodyDef def;
      def.type = b2_staticBody;
      def.position = B(w.t);
      def.angle = a;
      c.ownBody = world_->CreateBody(&def);
    } else {
      c.ownBody->SetTransform(B(w.t), a);
    }
    body = c.ownBody;
    // The static body holds the position and turn, so just scale and skew remain for the shapes.
    // An object turned 30 degrees and scaled by 2 leaves a plain doubling.
    toBody.A = Rot(-a) * w.A;
    toBody.t = glm::vec2(0.0f);
  }
  c.key = toBody;
  ShapeSink sink;
  c.comp->BuildShapes(toBody, sink);
  // The flag limits the warning to one per collider, however often it is rebuilt.
  if (sink.degenerate && !c.warnedDegenerate) {
    c.warnedDegenerate = true;
    engine_.GetLog().Warning("{} on {}: the shape is too small or flat to collide{}", c.comp->Type().name, c.obj->Name(),
                             sink.circles.empty() && sink.polygons.empty() ? "; it has no effect" : " in places");
  }
  b2FixtureDef fd;
  fd.friction = std::max(0.0f, c.comp->friction);
  fd.restitution = std::clamp(c.comp->bounciness, 0.0f, 1.0f);
  fd.isSensor = c.comp->isTrigger;
  // Density 1 makes mass proportional to area; ApplyMass then scales the total to the component's
  // mass.
  fd.density = 1.0f;
  fd.userData.pointer = reinterpret_cast<uintptr_t>(&c);
  for (const b2CircleShape& s : sink.circles) {
    // CreateFixture clones the shape, so the sink may go out of scope afterwards.
    fd.shape = &s;
    c.fixtures.push_back(body->CreateFixture(&fd));
  }
  for (const b2PolygonShape& s : sink.polygons) {
    fd.shape = &s;
    c.fixtures.push_back(body->CreateFixture(&fd));
  }
  c.built = true;
}

void BoxWorld::SyncCollider(ColliderRec& c) {
  int layer = c.obj->Layer() & 31;
  if (layer != c.layer) {
    c.layer = layer;
    // A layer change needs new filtering, not new fixtures.
    for (b2Fixture* f : c.fixtures) f->Refilter();
  }
  if (!c.built || c.comp->ShapeHash() != c.hash) {
    Rebuild(c);
    return;
  }
  Transform& t = c.obj->GetTransform();
  Affine2 w = WorldAffine(t);
  uint32_t v = t.Version();
  if (v == c.version) return;
  c.version = v;
  if (!c.attached) {
    // The object may have been moved under a body since the last build.
    if (FindBodyFor(*c.obj)) {
      Rebuild(c);
      return;
    }
    float a = AngleOf(w);
    Affine2 key;
    key.A = Rot(-a) * w.A;
    // Moving or turning the object leaves this key as it was, so the fixtures are kept and the
    // static body is moved. A change of scale alters it and needs new shapes.
    if (!key.Near(c.key)) {
      Rebuild(c);
      return;
    }
    b2Vec2 p = B(w.t);
    const b2Transform& xf = c.ownBody->GetTransform();
    if (p.x != xf.p.x || p.y != xf.p.y || a != c.ownBody->GetAngle()) c.ownBody->SetTransform(p, a);
    return;
  }
  // A collider that keeps its place relative to its body yields the same mapping and is left
  // alone; a new body or a shifted offset forces a rebuild.
  if (FindBodyFor(*c.obj) != c.attached || !IntoFrame(c.attached->body->GetTransform(), w).Near(c.key)) Rebuild(c);
}

void BoxWorld::SyncJoint(JointRec& j) {
  Joint2D& comp = *j.comp;
  // The joint's own body must be on the same object; parents are not searched as FindBodyFor does.
  auto own = bodyByObject_.find(&comp.Object());
  BodyRec* a = own == bodyByObject_.end() ? nullptr : own->second;
  Rigidbody2D* cb = comp.connectedBody.Get();
  BodyRec* b = cb ? cb->Record() : nullptr;
  auto* dist = dynamic_cast<DistanceJoint2D*>(&comp);
  // A named connected body must have its record, and a body cannot be joined to itself. With none
  // named, the other end is ground_.
  bool ready = a && (!cb || b) && a != b;
  // A difference in any of these means destroying and recreating the joint. The connected anchor
  // is not compared when it is automatic, because it is computed below.
  bool same = j.joint && a == j.bodyA && b == j.bodyB && cb == j.connected && comp.anchor == j.anchor &&
              comp.enableCollision == j.collide && (!dist || dist->maxDistanceOnly == j.maxOnly) &&
              (comp.autoConfigureConnectedAnchor || comp.connectedAnchor == j.connectedAnchor);
  if (j.joint && (!ready || !same)) {
    world_->DestroyJoint(j.joint);
    j.joint = nullptr;
  }
  if (!ready) return;
  if (j.joint) {
    if (dist && dist->distance != j.distance) {
      auto* dj = static_cast<b2DistanceJoint*>(j.joint);
      float d = std::max(dist->distance, b2_linearSlop);
      dj->SetLength(d);
      if (dist->maxDistanceOnly) {
        dj->SetMinLength(b2_linearSlop);
        dj->SetMaxLength(d);
      } else if (d > dj->GetMaxLength()) {
        // Box2D holds the minimum at or below the maximum, so the limit that gives way must move
        // first. Going from 2 to 5, setting the minimum first would clamp it to 2; when shrinking,
        // the minimum has to drop first.
        dj->SetMaxLength(d);
        dj->SetMinLength(d);
      } else {
        dj->SetMinLength(d);
        dj->SetMaxLength(d);
      }
      j.distance = dist->distance;
      // Sleeping bodies would not respond to the new length.
      a->body->SetAwake(true);
      if (b) b->body->SetAwake(true);
    }
    return;
  }
  b2Body* bodyA = a->body;
  b2Body* bodyB = b ? b->body : ground_;
  b2Vec2 worldA = bodyA->GetWorldPoint(B(comp.anchor));
  // Picks the point of the other body that coincides with this anchor now, and stores it in the
  // component.
  if (comp.autoConfigureConnectedAnchor) comp.connectedAnchor = G(bodyB->GetLocalPoint(worldA));
  b2Vec2 worldB = bodyB->GetWorldPoint(B(comp.connectedAnchor));
  if (dist) {
    if (dist->autoConfigureDistance) dist->distance = b2Distance(worldA, worldB);
    // The floor keeps the joint's length above zero.
    float d = std::max(dist->distance, b2_linearSlop);
    b2DistanceJointDef def;
    def.bodyA = bodyA;
    def.bodyB = bodyB;
    def.localAnchorA = B(comp.anchor);
    def.localAnchorB = B(comp.connectedAnchor);
    def.length = d;
    // A minimum of zero lets the ends come together like a rope; otherwise both limits equal the
    // length.
    def.minLength = dist->maxDistanceOnly ? 0.0f : d;
    def.maxLength = d;
    def.collideConnected = comp.enableCollision;
    j.joint = world_->CreateJoint(&def);
    j.distance = dist->distance;
    j.maxOnly = dist->maxDistanceOnly;
  } else {
    b2WeldJointDef def;
    def.bodyA = bodyA;
    def.bodyB = bodyB;
    def.localAnchorA = B(comp.anchor);
    def.localAnchorB = B(comp.connectedAnchor);
    // The bodies are welded at the angle they have to each other now.
    def.referenceAngle = bodyB->GetAngle() - bodyA->GetAngle();
    def.collideConnected = comp.enableCollision;
    j.joint = world_->CreateJoint(&def);
  }
  // SayGoodbye finds the record through this pointer.
  j.joint->GetUserData().pointer = reinterpret_cast<uintptr_t>(&j);
  j.bodyA = a;
  j.bodyB = b;
  j.connected = cb;
  j.anchor = comp.anchor;
  j.connectedAnchor = comp.connectedAnchor;
  j.collide = comp.enableCollision;
  bodyA->SetAwake(true);
  bodyB->SetAwake(true);
}

void BoxWorld::Sync() {
  // Box2D forbids creating or destroying bodies, fixtures and joints while it is stepping.
  if (world_->IsLocked()) return;
  // The order matters: colliders are placed relative to body poses, mass depends on the fixtures
  // they create, and new joints measure anchors and angles from the bodies' final places.
  for (auto& b : bodies_) SyncBody(*b);
  if (attachDirty_) {
    attachDirty_ = false;
    for (auto& c : colliders_)
      if (FindBodyFor(*c->obj) != c->attached) c->built = false;
  }
  for (size_t i = 0; i < colliders_.size(); ++i) SyncCollider(*colliders_[i]);
  for (auto& b : bodies_)
    if (b->massDirty) ApplyMass(*b);
  for (auto& j : joints_) SyncJoint(*j);
}

// ---- the step

void BoxWorld::Step(float dt) {
  if (dt <= 0) return;
  Sync();
  std::vector<std::pair<BodyRec*, b2Vec2>> restore;
  for (auto& b : bodies_) {
    // A request lasts for one step; on a static body it is dropped.
    if (!b->hasMove) continue;
    b->hasMove = false;
    if (b->type == b2_kinematicBody) {
      restore.emplace_back(b.get(), b->body->GetLinearVelocity());
      // The velocity that covers the distance in one step lets the body push what it meets: 0.5
      // units in 0.02 s is 25 units per second.
      b->body->SetLinearVelocity((1.0f / dt) * (b->moveTarget - b->body->GetPosition()));
    } else if (b->type == b2_dynamicBody) {
      // A dynamic body is put at its target before the step and keeps its velocity.
      b->body->SetTransform(b->moveTarget, b->body->GetAngle());
      b->body->SetAwake(true);
    }
  }
  contacts_.BeforeStep(bodies_);
  // Eight velocity iterations and three position iterations.
  world_->Step(dt, 8, 3);
  for (auto& [b, v] : restore) {
    // Without this the body would coast on at the borrowed speed in the next step.
    b->body->SetLinearVelocity(v);
    // Box2D caps a step's travel (b2_maxTranslation); a longer move lands anyway.
    if (b2DistanceSquared(b->body->GetPosition(), b->moveTarget) > 1e-8f) b->body->SetTransform(b->moveTarget, b->body->GetAngle());
  }
  WriteBack();
  contacts_.AfterStep(bodies_);
}

void BoxWorld::Dispatch() { contacts_.Dispatch(); }

void BoxWorld::WriteBack() {
  for (auto& bp : bodies_) {
    BodyRec& b = *bp;
    if (b.type == b2_staticBody) continue;
    b2Vec2 p = b.body->GetPosition();
    float a = b.body->GetAngle();
    // A body that did not move leaves its Transform untouched.
    if (p.x == b.lastPos.x && p.y == b.lastPos.y && a == b.lastAngle) continue;
    Transform& t = b.obj->GetTransform();
    glm::vec3 wp = t.Position();
    // Only the change of angle is applied, about the world z axis, so a tilt about other axes
    // survives; z is kept as well.
    float turn = a - b.lastAngle;
    if (turn != 0) t.SetRotation(glm::angleAxis(turn, glm::vec3(0, 0, 1)) * t.Rotation());
    t.SetPosition({p.x, p.y, wp.z});
    b.lastPos = p;
    b.lastAngle = a;
    t.LocalToWorld();
    // Storing the version after our own write keeps the next SyncBody from reading it as a move by
    // game code.
    b.version = t.Version();
    // The colliders moved with their body: nothing of theirs to rebuild.
    for (ColliderRec* c : b.colliders) {
      Transform& ct = c->obj->GetTransform();
      ct.LocalToWorld();
      c->version = ct.Version();
    }
  }
}
}  // namespace yoink::physics_detail
