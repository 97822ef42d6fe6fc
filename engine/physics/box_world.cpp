#include "engine/physics/box_world.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/colliders.h"
#include "engine/physics/joints_2d.h"
#include "engine/physics/rigidbody.h"

#include <box2d/b2_distance.h>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace yoink::physics_detail {

namespace {
// Drops the record owned by `owners` that is `r`; their order does not matter.
template <typename T>
void SwapRemove(std::vector<std::unique_ptr<T>>& owners, const T* r) {
  auto it = std::find_if(owners.begin(), owners.end(), [&](const auto& p) { return p.get() == r; });
  if (it == owners.end()) return;
  std::swap(*it, owners.back());
  owners.pop_back();
}
}  // namespace

namespace {

b2Vec2 B(glm::vec2 v) { return {v.x, v.y}; }
glm::vec2 G(b2Vec2 v) { return {v.x, v.y}; }

float Cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

Affine2 WorldAffine(const Transform& t) {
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
  glm::vec2 y = a.A[1];
  return std::atan2(-y.x, y.y);
}

glm::mat2 Rot(float angle) {
  float c = std::cos(angle), s = std::sin(angle);
  return glm::mat2(glm::vec2(c, s), glm::vec2(-s, c));
}

// Maps world points into the frame of `xf`, after `world`.
Affine2 IntoFrame(const b2Transform& xf, const Affine2& world) {
  glm::mat2 inv = glm::transpose(glm::mat2(glm::vec2(xf.q.c, xf.q.s), glm::vec2(-xf.q.s, xf.q.c)));
  Affine2 r;
  r.A = inv * world.A;
  r.t = inv * (world.t - G(xf.p));
  return r;
}

ColliderRec* RecOf(const b2Fixture* f) {
  return reinterpret_cast<ColliderRec*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

constexpr float kWeld = 0.005f;       // points closer than this are one point
constexpr float kMinArea = 1e-6f;     // pieces thinner than this are dropped
constexpr float kMinRadius = 1e-4f;

}  // namespace

// ---------------------------------------------------------------- Affine2

float Affine2::MaxScale() const { return std::max(glm::length(A[0]), glm::length(A[1])); }

bool Affine2::Near(const Affine2& o) const {
  auto close = [](float a, float b) { return std::fabs(a - b) <= 1e-4f * (1.0f + std::fabs(a) + std::fabs(b)); };
  return close(A[0][0], o.A[0][0]) && close(A[0][1], o.A[0][1]) && close(A[1][0], o.A[1][0]) &&
         close(A[1][1], o.A[1][1]) && close(t.x, o.t.x) && close(t.y, o.t.y);
}

// ---------------------------------------------------------------- ShapeSink

void ShapeSink::Circle(glm::vec2 center, float radius) {
  if (!(radius >= kMinRadius) || !std::isfinite(center.x) || !std::isfinite(center.y)) {
    degenerate = true;
    return;
  }
  b2CircleShape c;
  c.m_p = B(center);
  c.m_radius = radius;
  circles.push_back(c);
}

void ShapeSink::Box(const std::array<glm::vec2, 4>& corners) { Convex({corners.begin(), corners.end()}); }

void ShapeSink::Convex(const std::vector<glm::vec2>& in) {
  // Monotone-chain hull; collinear and welded points are dropped, so Box2D gets
  // exactly the outline it would compute itself and never a degenerate one.
  std::vector<glm::vec2> pts;
  for (glm::vec2 p : in) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
      degenerate = true;
      return;
    }
    pts.push_back(p);
  }
  std::sort(pts.begin(), pts.end(), [](glm::vec2 a, glm::vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  std::vector<glm::vec2> hull(2 * pts.size() + 1);
  size_t k = 0;
  for (size_t i = 0; i < pts.size(); ++i) {
    while (k >= 2 && Cross(hull[k - 1] - hull[k - 2], pts[i] - hull[k - 2]) <= 0) --k;
    hull[k++] = pts[i];
  }
  for (size_t i = pts.size() - 1, lo = k + 1; i-- > 0;) {
    while (k >= lo && Cross(hull[k - 1] - hull[k - 2], pts[i] - hull[k - 2]) <= 0) --k;
    hull[k++] = pts[i];
  }
  hull.resize(k > 1 ? k - 1 : k);
  std::vector<glm::vec2> welded;
  for (glm::vec2 p : hull)
    if (welded.empty() || glm::distance(p, welded.back()) > kWeld) welded.push_back(p);
  while (welded.size() > 1 && glm::distance(welded.front(), welded.back()) <= kWeld) welded.pop_back();
  float area = 0;
  for (size_t i = 0; i < welded.size(); ++i) area += Cross(welded[i], welded[(i + 1) % welded.size()]);
  if (welded.size() < 3 || area * 0.5f < kMinArea) {
    degenerate = true;
    return;
  }
  // Box2D takes at most b2_maxPolygonVertices per polygon: fan larger hulls into pieces.
  const size_t maxV = static_cast<size_t>(b2_maxPolygonVertices);
  for (size_t start = 1; start + 1 < welded.size(); start += maxV - 2) {
    std::vector<b2Vec2> piece{B(welded[0])};
    for (size_t i = start; i < welded.size() && piece.size() < maxV; ++i) piece.push_back(B(welded[i]));
    b2PolygonShape poly;
    poly.Set(piece.data(), static_cast<int32>(piece.size()));
    polygons.push_back(poly);
  }
}

void ShapeSink::Outline(const std::vector<glm::vec2>& input) {
  std::vector<glm::vec2> pts;
  for (glm::vec2 p : input)
    if (pts.empty() || glm::distance(p, pts.back()) > kWeld) pts.push_back(p);
  while (pts.size() > 1 && glm::distance(pts.front(), pts.back()) <= kWeld) pts.pop_back();
  if (pts.size() < 3) {
    degenerate = true;
    return;
  }
  float area = 0;
  for (size_t i = 0; i < pts.size(); ++i) area += Cross(pts[i], pts[(i + 1) % pts.size()]);
  if (area < 0) std::reverse(pts.begin(), pts.end());
  bool convex = true;
  for (size_t i = 0; i < pts.size() && convex; ++i) {
    glm::vec2 a = pts[i], b = pts[(i + 1) % pts.size()], c = pts[(i + 2) % pts.size()];
    if (Cross(b - a, c - b) < 0) convex = false;
  }
  if (convex) {
    Convex(pts);
    return;
  }
  // Ear clipping, counter-clockwise outline.
  std::vector<size_t> idx(pts.size());
  for (size_t i = 0; i < idx.size(); ++i) idx[i] = i;
  auto inside = [&](glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    return Cross(b - a, p - a) > 0 && Cross(c - b, p - b) > 0 && Cross(a - c, p - c) > 0;
  };
  while (idx.size() > 3) {
    bool cut = false;
    for (size_t i = 0; i < idx.size(); ++i) {
      size_t ia = idx[(i + idx.size() - 1) % idx.size()], ib = idx[i], ic = idx[(i + 1) % idx.size()];
      glm::vec2 a = pts[ia], b = pts[ib], c = pts[ic];
      if (Cross(b - a, c - b) <= 0) continue;
      bool empty = true;
      for (size_t j : idx)
        if (j != ia && j != ib && j != ic && inside(pts[j], a, b, c)) {
          empty = false;
          break;
        }
      if (!empty) continue;
      size_t before = polygons.size();
      bool wasDegenerate = degenerate;
      Convex({a, b, c});
      if (polygons.size() == before) degenerate = wasDegenerate;  // a sliver: nothing lost
      idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
      cut = true;
      break;
    }
    if (!cut) {  // self-crossing outline: keep what was cut
      degenerate = true;
      return;
    }
  }
  bool wasDegenerate = degenerate;
  size_t before = polygons.size();
  Convex({pts[idx[0]], pts[idx[1]], pts[idx[2]]});
  if (polygons.size() == before && !polygons.empty()) degenerate = wasDegenerate;
}

// ---------------------------------------------------------------- BoxWorld

BoxWorld::BoxWorld(Engine& engine, bool is2D, b2Vec2 gravity) : engine_(engine), is2D_(is2D) {
  world_ = std::make_unique<b2World>(gravity);
  world_->SetContactListener(this);
  world_->SetContactFilter(this);
  world_->SetDestructionListener(this);
  b2BodyDef def;
  ground_ = world_->CreateBody(&def);
  matrix_.fill(0xFFFFFFFFu);
}

BoxWorld::~BoxWorld() {
  world_->SetContactListener(nullptr);
  world_->SetDestructionListener(nullptr);
  // Components that outlive us (there should be none) must not reach back.
  for (auto& c : colliders_) c->comp->rec_ = nullptr;
  for (auto& b : bodies_) b->comp->rec_ = nullptr;
  for (auto& j : joints_) j->comp->rec_ = nullptr;
}

void BoxWorld::SetLayerCollision(int a, int b, bool collide) {
  if (a < 0 || a > 31 || b < 0 || b > 31) return;
  auto set = [&](int x, int y) {
    if (collide)
      matrix_[static_cast<size_t>(x)] |= 1u << y;
    else
      matrix_[static_cast<size_t>(x)] &= ~(1u << y);
  };
  set(a, b);
  set(b, a);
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
  if (!a || !b) return true;
  if (a == b) return false;
  return LayersCollide(a->layer, b->layer);
}

// ---- membership

ColliderRec* BoxWorld::AddCollider(ColliderBase& c) {
  auto rec = std::make_unique<ColliderRec>();
  rec->serial = nextSerial_++;
  rec->comp = &c;
  rec->obj = &c.Object();
  rec->layer = c.Object().Layer() & 31;
  ColliderRec* raw = rec.get();
  colliders_.push_back(std::move(rec));
  return raw;
}

void BoxWorld::RemoveCollider(ColliderRec* r) {
  if (!r) return;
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
  rec->lastPos = def.position;
  rec->lastAngle = def.angle;
  rec->version = t.Version();
  rec->body->GetUserData().pointer = reinterpret_cast<uintptr_t>(rec.get());
  BodyRec* raw = rec.get();
  bodies_.push_back(std::move(rec));
  if (bodyByObject_.count(raw->obj))
    engine_.GetLog().Warning("{} on {}: the object already has a body; the newer one is used", b.Type().name, raw->obj->Name());
  bodyByObject_[raw->obj] = raw;
  attachDirty_ = true;
  SyncBody(*raw);
  return raw;
}

void BoxWorld::RemoveBody(BodyRec* r) {
  if (!r) return;
  std::vector<ColliderRec*> attached = r->colliders;
  for (ColliderRec* c : attached) {
    DestroyFixtures(*c);
    c->attached = nullptr;
    c->built = false;
  }
  for (auto& j : joints_)
    if (j->bodyA == r || j->bodyB == r) {
      if (j->joint) world_->DestroyJoint(j->joint);
      j->joint = nullptr;
      j->bodyA = j->bodyB = nullptr;
    }
  world_->DestroyBody(r->body);
  auto m = bodyByObject_.find(r->obj);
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

void BoxWorld::SayGoodbye(b2Joint* joint) {
  if (auto* j = reinterpret_cast<JointRec*>(joint->GetUserData().pointer)) j->joint = nullptr;
}

// ---- sync

BodyRec* BoxWorld::FindBodyFor(const GameObject& obj) const {
  if (bodyByObject_.empty()) return nullptr;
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
  body->ResetMassData();
  b2MassData md;
  body->GetMassData(&md);
  float want = b.comp->mass > 0 ? b.comp->mass : 1.0f;
  float c2 = b2Dot(md.center, md.center);
  float about = std::max(0.0f, md.I - md.mass * c2);
  float scale = md.mass > 0 ? want / md.mass : 1.0f;
  md.I = about * scale + want * c2;
  md.mass = want;
  body->SetMassData(&md);
}

void BoxWorld::DestroyFixtures(ColliderRec& c) {
  for (b2Fixture* f : c.fixtures) f->GetBody()->DestroyFixture(f);
  c.fixtures.clear();
  if (c.attached) {
    auto& v = c.attached->colliders;
    v.erase(std::remove(v.begin(), v.end(), &c), v.end());
    c.attached->massDirty = true;
  }
  c.built = false;
}

void BoxWorld::Rebuild(ColliderRec& c) {
  DestroyFixtures(c);
  c.attached = FindBodyFor(*c.obj);
  Transform& t = c.obj->GetTransform();
  Affine2 w = WorldAffine(t);
  c.version = t.Version();
  c.hash = c.comp->ShapeHash();
  c.layer = c.obj->Layer() & 31;
  b2Body* body;
  Affine2 toBody;
  if (c.attached) {
    if (c.ownBody) world_->DestroyBody(c.ownBody);
    c.ownBody = nullptr;
    body = c.attached->body;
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
    toBody.A = Rot(-a) * w.A;
    toBody.t = glm::vec2(0.0f);
  }
  c.key = toBody;
  ShapeSink sink;
  c.comp->BuildShapes(toBody, sink);
  if (sink.degenerate && !c.warnedDegenerate) {
    c.warnedDegenerate = true;
    engine_.GetLog().Warning("{} on {}: the shape is too small or flat to collide{}", c.comp->Type().name, c.obj->Name(),
                             sink.circles.empty() && sink.polygons.empty() ? "; it has no effect" : " in places");
  }
  b2FixtureDef fd;
  fd.friction = std::max(0.0f, c.comp->friction);
  fd.restitution = std::clamp(c.comp->bounciness, 0.0f, 1.0f);
  fd.isSensor = c.comp->isTrigger;
  fd.density = 1.0f;
  fd.userData.pointer = reinterpret_cast<uintptr_t>(&c);
  for (const b2CircleShape& s : sink.circles) {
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
    if (FindBodyFor(*c.obj)) {
      Rebuild(c);
      return;
    }
    float a = AngleOf(w);
    Affine2 key;
    key.A = Rot(-a) * w.A;
    if (!key.Near(c.key)) {
      Rebuild(c);
      return;
    }
    b2Vec2 p = B(w.t);
    const b2Transform& xf = c.ownBody->GetTransform();
    if (p.x != xf.p.x || p.y != xf.p.y || a != c.ownBody->GetAngle()) c.ownBody->SetTransform(p, a);
    return;
  }
  if (FindBodyFor(*c.obj) != c.attached || !IntoFrame(c.attached->body->GetTransform(), w).Near(c.key)) Rebuild(c);
}

void BoxWorld::SyncJoint(JointRec& j) {
  Joint2D& comp = *j.comp;
  auto own = bodyByObject_.find(&comp.Object());
  BodyRec* a = own == bodyByObject_.end() ? nullptr : own->second;
  Rigidbody2D* cb = comp.connectedBody.Get();
  BodyRec* b = cb ? cb->Record() : nullptr;
  auto* dist = dynamic_cast<DistanceJoint2D*>(&comp);
  bool ready = a && (!cb || b) && a != b;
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
        dj->SetMaxLength(d);
        dj->SetMinLength(d);
      } else {
        dj->SetMinLength(d);
        dj->SetMaxLength(d);
      }
      j.distance = dist->distance;
      a->body->SetAwake(true);
      if (b) b->body->SetAwake(true);
    }
    return;
  }
  b2Body* bodyA = a->body;
  b2Body* bodyB = b ? b->body : ground_;
  b2Vec2 worldA = bodyA->GetWorldPoint(B(comp.anchor));
  if (comp.autoConfigureConnectedAnchor) comp.connectedAnchor = G(bodyB->GetLocalPoint(worldA));
  b2Vec2 worldB = bodyB->GetWorldPoint(B(comp.connectedAnchor));
  if (dist) {
    if (dist->autoConfigureDistance) dist->distance = b2Distance(worldA, worldB);
    float d = std::max(dist->distance, b2_linearSlop);
    b2DistanceJointDef def;
    def.bodyA = bodyA;
    def.bodyB = bodyB;
    def.localAnchorA = B(comp.anchor);
    def.localAnchorB = B(comp.connectedAnchor);
    def.length = d;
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
    def.referenceAngle = bodyB->GetAngle() - bodyA->GetAngle();
    def.collideConnected = comp.enableCollision;
    j.joint = world_->CreateJoint(&def);
  }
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
  if (world_->IsLocked()) return;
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
    if (!b->hasMove) continue;
    b->hasMove = false;
    if (b->type == b2_kinematicBody) {
      restore.emplace_back(b.get(), b->body->GetLinearVelocity());
      b->body->SetLinearVelocity((1.0f / dt) * (b->moveTarget - b->body->GetPosition()));
    } else if (b->type == b2_dynamicBody) {
      b->body->SetTransform(b->moveTarget, b->body->GetAngle());
      b->body->SetAwake(true);
    }
  }
  moveFrom_.clear();
  if (!is2D_)
    for (auto& b : bodies_)
      if (b->type == b2_dynamicBody) moveFrom_.emplace_back(b.get(), b->body->GetPosition());
  stepping_ = true;
  world_->Step(dt, 8, 3);
  stepping_ = false;
  for (auto& [b, v] : restore) {
    b->body->SetLinearVelocity(v);
    // Box2D caps a step's travel (b2_maxTranslation); a longer move lands anyway.
    if (b2DistanceSquared(b->body->GetPosition(), b->moveTarget) > 1e-8f) b->body->SetTransform(b->moveTarget, b->body->GetAngle());
  }
  WriteBack();
  ManualTriggers();
  SweepTriggers();
}

void BoxWorld::SweepTriggers() {
  crossings_.clear();
  struct Query : b2QueryCallback {
    std::vector<b2Fixture*> found;
    bool ReportFixture(b2Fixture* g) override {
      found.push_back(g);
      return true;
    }
  } q;
  for (auto& [b, from] : moveFrom_) {
    b2Vec2 to = b->body->GetPosition();
    b2Vec2 move = to - from;
    if (move.LengthSquared() < 1e-10f) continue;
    b2Transform start(from, b->body->GetTransform().q);
    for (b2Fixture* f = b->body->GetFixtureList(); f; f = f->GetNext()) {
      ColliderRec* rf = RecOf(f);
      if (!rf) continue;
      b2AABB now = f->GetAABB(0);
      b2AABB box;
      box.lowerBound = b2Min(now.lowerBound, now.lowerBound - move);
      box.upperBound = b2Max(now.upperBound, now.upperBound - move);
      q.found.clear();
      world_->QueryAABB(&q, box);
      for (b2Fixture* g : q.found) {
        if (g->GetBody() == f->GetBody() || (!f->IsSensor() && !g->IsSensor())) continue;
        ColliderRec* rg = RecOf(g);
        if (!rg || rg == rf || !ShouldCollide(f, g)) continue;
        b2ShapeCastInput in;
        in.proxyA.Set(g->GetShape(), 0);
        in.proxyB.Set(f->GetShape(), 0);
        in.transformA = g->GetBody()->GetTransform();
        in.transformB = start;
        in.translationB = move;
        b2ShapeCastOutput out;
        if (!b2ShapeCast(&out, &in) || out.lambda < 0.0f || out.lambda > 1.0f) continue;
        uint64_t key = PairKey(rf, rg);
        auto it = pairs_.find(key);
        if (it != pairs_.end() && it->second.reported) continue;  // touching before the step: nothing new
        // Still touching at the end: the world reports that pair itself (at its next step).
        bool through = !b2TestOverlap(f->GetShape(), 0, g->GetShape(), 0, b->body->GetTransform(),
                                      g->GetBody()->GetTransform());
        crossings_.push_back({key, rf, rg, out.lambda, out.point, through});
      }
    }
  }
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

void BoxWorld::WriteBack() {
  for (auto& bp : bodies_) {
    BodyRec& b = *bp;
    if (b.type == b2_staticBody) continue;
    b2Vec2 p = b.body->GetPosition();
    float a = b.body->GetAngle();
    if (p.x == b.lastPos.x && p.y == b.lastPos.y && a == b.lastAngle) continue;
    Transform& t = b.obj->GetTransform();
    glm::vec3 wp = t.Position();
    float turn = a - b.lastAngle;
    if (turn != 0) t.SetRotation(glm::angleAxis(turn, glm::vec3(0, 0, 1)) * t.Rotation());
    t.SetPosition({p.x, p.y, wp.z});
    b.lastPos = p;
    b.lastAngle = a;
    t.LocalToWorld();
    b.version = t.Version();
    // The colliders moved with their body: nothing of theirs to rebuild.
    for (ColliderRec* c : b.colliders) {
      Transform& ct = c->obj->GetTransform();
      ct.LocalToWorld();
      c->version = ct.Version();
    }
  }
}

// ---- contacts

uint64_t BoxWorld::PairKey(const ColliderRec* a, const ColliderRec* b) {
  uint64_t lo = std::min(a->serial, b->serial), hi = std::max(a->serial, b->serial);
  return (lo << 32) | hi;
}

BoxWorld::Pair BoxWorld::MakePair(ColliderRec* a, ColliderRec* b) {
  if (a->serial > b->serial) std::swap(a, b);
  Pair p;
  p.colA = Ref<Component>(a->comp);
  p.colB = Ref<Component>(b->comp);
  p.objA = Ref<GameObject>(a->obj);
  p.objB = Ref<GameObject>(b->obj);
  if (a->attached && a->attached->obj != a->obj) p.bodyA = Ref<GameObject>(a->attached->obj);
  if (b->attached && b->attached->obj != b->obj) p.bodyB = Ref<GameObject>(b->attached->obj);
  return p;
}

BoxWorld::Pair& BoxWorld::PairFor(ColliderRec* a, ColliderRec* b, uint64_t key) {
  auto [it, inserted] = pairs_.try_emplace(key);
  if (inserted) it->second = MakePair(a, b);
  return it->second;
}

void BoxWorld::MarkDirty(uint64_t key, Pair& p) {
  if (p.dirty) return;
  p.dirty = true;
  dirtyPairs_.push_back(key);
}

void BoxWorld::BeginContact(b2Contact* contact) {
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  ColliderRec* a = RecOf(fa);
  ColliderRec* b = RecOf(fb);
  if (!a || !b || a == b) return;
  uint64_t key = PairKey(a, b);
  Pair& p = PairFor(a, b, key);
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
      p.normal = a->serial < b->serial ? normal : -normal;
    }
  }
  ++p.count;
  MarkDirty(key, p);
}

void BoxWorld::EndContact(b2Contact* contact) {
  ColliderRec* a = RecOf(contact->GetFixtureA());
  ColliderRec* b = RecOf(contact->GetFixtureB());
  if (!a || !b || a == b) return;
  uint64_t key = PairKey(a, b);
  auto it = pairs_.find(key);
  if (it == pairs_.end()) return;
  it->second.count = std::max(0, it->second.count - 1);
  MarkDirty(key, it->second);
}

// Box2D pairs nothing without a dynamic body, but a trigger touched by a
// kinematic body (or touching one) still reports: those overlaps are found here.
void BoxWorld::ManualTriggers() {
  scratchKeys_.clear();
  struct Query : b2QueryCallback {
    BoxWorld* self;
    b2Fixture* f;
    ColliderRec* rf;
    bool ReportFixture(b2Fixture* g) override {
      if (g->GetBody() == f->GetBody() || g->GetBody()->GetType() == b2_dynamicBody) return true;
      if (!f->IsSensor() && !g->IsSensor()) return true;
      ColliderRec* rg = RecOf(g);
      if (!rg || rg == rf || !self->LayersCollide(rf->layer, rg->layer)) return true;
      if (!b2TestOverlap(f->GetShape(), 0, g->GetShape(), 0, f->GetBody()->GetTransform(), g->GetBody()->GetTransform()))
        return true;
      uint64_t key = PairKey(rf, rg);
      Pair& p = self->PairFor(rf, rg, key);
      (void)p;
      self->scratchKeys_.push_back(key);
      return true;
    }
  } q;
  q.self = this;
  for (auto& b : bodies_) {
    if (b->type != b2_kinematicBody) continue;
    for (b2Fixture* f = b->body->GetFixtureList(); f; f = f->GetNext()) {
      q.f = f;
      q.rf = RecOf(f);
      if (!q.rf) continue;
      world_->QueryAABB(&q, f->GetAABB(0));
    }
  }
  if (scratchKeys_.empty() && manualKeys_.empty()) return;
  std::sort(scratchKeys_.begin(), scratchKeys_.end());
  scratchKeys_.erase(std::unique(scratchKeys_.begin(), scratchKeys_.end()), scratchKeys_.end());
  size_t i = 0, k = 0;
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
  manualKeys_.swap(scratchKeys_);
}

void BoxWorld::Dispatch() {
  std::vector<uint64_t> dirty;
  dirty.swap(dirtyPairs_);
  std::vector<Event> events;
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
  std::stable_sort(events.begin(), events.end(), [](const Event& x, const Event& y) { return x.along < y.along; });
  for (const Event& e : events) Deliver(e);
}

void BoxWorld::Deliver(const Event& e) {
  const Pair& p = e.pair;
  if (!e.enter && !p.trigger) return;  // solid contacts report their start only
  Contact forA;
  forA.other = p.objB;
  forA.otherCollider = p.colB;
  forA.ownCollider = p.colA;
  forA.is2D = is2D_;
  forA.pointCount = e.enter ? p.pointCount : 0;
  for (int i = 0; i < forA.pointCount; ++i) forA.points[static_cast<size_t>(i)] = glm::vec3(p.points[static_cast<size_t>(i)], 0.0f);
  forA.normal = glm::vec3(-p.normal, 0.0f);
  Contact forB = forA;
  forB.other = p.objA;
  forB.otherCollider = p.colA;
  forB.ownCollider = p.colB;
  forB.normal = glm::vec3(p.normal, 0.0f);
  DeliverTo(p.objA.Get(), forA, e.enter, p.trigger);
  if (p.bodyA) DeliverTo(p.bodyA.Get(), forA, e.enter, p.trigger);
  DeliverTo(p.objB.Get(), forB, e.enter, p.trigger);
  if (p.bodyB) DeliverTo(p.bodyB.Get(), forB, e.enter, p.trigger);
}

void BoxWorld::DeliverTo(GameObject* receiver, const Contact& c, bool enter, bool trigger) {
  if (!receiver) return;
  std::vector<Ref<Component>> targets;
  targets.reserve(receiver->Components().size());
  for (const auto& comp : receiver->Components()) targets.emplace_back(comp.get());
  const char* hook = trigger ? (enter ? "OnTriggerEnter" : "OnTriggerExit") : "OnCollisionEnter";
  for (const Ref<Component>& ref : targets) {
    Component* comp = ref.Get();
    if (!comp || !comp->IsActiveAndEnabled()) continue;
    try {
      if (is2D_) {
        if (!trigger)
          comp->OnCollisionEnter2D(c);
        else if (enter)
          comp->OnTriggerEnter2D(c);
        else
          comp->OnTriggerExit2D(c);
      } else {
        if (!trigger)
          comp->OnCollisionEnter(c);
        else if (enter)
          comp->OnTriggerEnter(c);
        else
          comp->OnTriggerExit(c);
      }
    } catch (const std::exception& ex) {
      engine_.GetLog().Error("{}.{}{} on {} failed: {}", comp->Type().name, hook, is2D_ ? "2D" : "", comp->Object().Name(), ex.what());
    }
  }
}

// ---- queries

bool BoxWorld::Passes(const b2Fixture* f, uint32_t mask, bool triggers) const {
  ColliderRec* r = RecOf(f);
  if (!r) return false;
  if (f->IsSensor() && !triggers) return false;
  return (mask >> (r->layer & 31)) & 1u;
}

namespace {
// Keeps the nearest hit per collider, nearest first.
void NearestPerCollider(std::vector<BoxWorld::Hit>& hits) {
  std::stable_sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return a.fraction < b.fraction; });
  std::vector<BoxWorld::Hit> out;
  for (const auto& h : hits)
    if (std::none_of(out.begin(), out.end(), [&](const auto& o) { return o.rec == h.rec; })) out.push_back(h);
  hits.swap(out);
}
}  // namespace

std::vector<BoxWorld::Hit> BoxWorld::RayAll(b2Vec2 p1, b2Vec2 p2, uint32_t mask, bool triggers, bool closestOnly) {
  std::vector<Hit> hits;
  b2Vec2 d = p2 - p1;
  if (!(d.LengthSquared() > 1e-12f) || !p1.IsValid() || !p2.IsValid()) return hits;
  struct Cb : b2RayCastCallback {
    BoxWorld* self;
    uint32_t mask;
    bool triggers, closest;
    std::vector<Hit>* hits;
    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
      if (!self->Passes(f, mask, triggers)) return -1.0f;
      if (closest) {
        hits->clear();
        hits->push_back({RecOf(f), point, normal, point, fraction});
        return fraction;
      }
      hits->push_back({RecOf(f), point, normal, point, fraction});
      return 1.0f;
    }
  } cb;
  cb.self = this;
  cb.mask = mask;
  cb.triggers = triggers;
  cb.closest = closestOnly;
  cb.hits = &hits;
  world_->RayCast(&cb, p1, p2);
  if (startInColliders) {
    b2Vec2 back = -d;
    back.Normalize();
    for (ColliderRec* r : OverlapPoint(p1, mask, triggers)) hits.push_back({r, p1, back, p1, 0.0f});
  }
  NearestPerCollider(hits);
  if (closestOnly && hits.size() > 1) hits.resize(1);
  return hits;
}

std::vector<BoxWorld::Hit> BoxWorld::CircleCastAll(b2Vec2 origin, float radius, b2Vec2 translation, uint32_t mask,
                                                   bool triggers) {
  std::vector<Hit> hits;
  if (!origin.IsValid() || !translation.IsValid() || !std::isfinite(radius)) return hits;
  if (radius <= 0) return RayAll(origin, origin + translation, mask, triggers, false);
  b2Vec2 end = origin + translation;
  b2AABB box;
  box.lowerBound = b2Min(origin, end) - b2Vec2(radius, radius);
  box.upperBound = b2Max(origin, end) + b2Vec2(radius, radius);
  struct Q : b2QueryCallback {
    BoxWorld* self;
    uint32_t mask;
    bool triggers;
    std::vector<b2Fixture*> found;
    bool ReportFixture(b2Fixture* f) override {
      if (self->Passes(f, mask, triggers)) found.push_back(f);
      return true;
    }
  } q;
  q.self = this;
  q.mask = mask;
  q.triggers = triggers;
  world_->QueryAABB(&q, box);
  b2CircleShape circle;
  circle.m_radius = radius;
  b2Transform at(origin, b2Rot(0.0f));
  b2Vec2 dir = translation;
  float len = dir.Normalize();
  for (b2Fixture* f : q.found) {
    b2DistanceProxy pa, pb;
    pa.Set(f->GetShape(), 0);
    pb.Set(&circle, 0);
    const b2Transform& xf = f->GetBody()->GetTransform();
    if (startInColliders) {
      b2DistanceInput di;
      di.proxyA = pa;
      di.proxyB = pb;
      di.transformA = xf;
      di.transformB = at;
      di.useRadii = true;
      b2SimplexCache cache;
      cache.count = 0;
      b2DistanceOutput out;
      b2Distance(&out, &cache, &di);
      if (out.distance <= 0.0f) {
        hits.push_back({RecOf(f), out.pointA, -dir, origin, 0.0f});
        continue;
      }
    }
    if (len <= 0) continue;
    b2ShapeCastInput in;
    in.proxyA = pa;
    in.proxyB = pb;
    in.transformA = xf;
    in.transformB = at;
    in.translationB = translation;
    b2ShapeCastOutput out;
    if (!b2ShapeCast(&out, &in)) continue;
    if (out.lambda < 0 || out.lambda > 1) continue;
    b2Vec2 n = out.normal;
    if (b2Dot(n, translation) > 0) n = -n;
    hits.push_back({RecOf(f), out.point, n, origin + out.lambda * translation, out.lambda});
  }
  NearestPerCollider(hits);
  return hits;
}

std::vector<ColliderRec*> BoxWorld::OverlapPoint(b2Vec2 p, uint32_t mask, bool triggers) {
  std::vector<ColliderRec*> out;
  if (!p.IsValid()) return out;
  struct Q : b2QueryCallback {
    BoxWorld* self;
    uint32_t mask;
    bool triggers;
    b2Vec2 p;
    std::vector<ColliderRec*>* out;
    bool ReportFixture(b2Fixture* f) override {
      if (self->Passes(f, mask, triggers) && f->TestPoint(p)) {
        ColliderRec* r = RecOf(f);
        if (std::find(out->begin(), out->end(), r) == out->end()) out->push_back(r);
      }
      return true;
    }
  } q;
  q.self = this;
  q.mask = mask;
  q.triggers = triggers;
  q.p = p;
  q.out = &out;
  b2AABB box;
  box.lowerBound = p - b2Vec2(1e-4f, 1e-4f);
  box.upperBound = p + b2Vec2(1e-4f, 1e-4f);
  world_->QueryAABB(&q, box);
  return out;
}

std::vector<ColliderRec*> BoxWorld::OverlapCircle(b2Vec2 c, float radius, uint32_t mask, bool triggers) {
  std::vector<ColliderRec*> out;
  if (!c.IsValid() || !std::isfinite(radius)) return out;
  if (radius <= 0) return OverlapPoint(c, mask, triggers);
  struct Q : b2QueryCallback {
    BoxWorld* self;
    uint32_t mask;
    bool triggers;
    b2CircleShape circle;
    b2Transform at;
    std::vector<ColliderRec*>* out;
    bool ReportFixture(b2Fixture* f) override {
      if (!self->Passes(f, mask, triggers)) return true;
      if (!b2TestOverlap(&circle, 0, f->GetShape(), 0, at, f->GetBody()->GetTransform())) return true;
      ColliderRec* r = RecOf(f);
      if (std::find(out->begin(), out->end(), r) == out->end()) out->push_back(r);
      return true;
    }
  } q;
  q.self = this;
  q.mask = mask;
  q.triggers = triggers;
  q.circle.m_radius = radius;
  q.at = b2Transform(c, b2Rot(0.0f));
  q.out = &out;
  b2AABB box;
  box.lowerBound = c - b2Vec2(radius, radius);
  box.upperBound = c + b2Vec2(radius, radius);
  world_->QueryAABB(&q, box);
  return out;
}

}  // namespace yoink::physics_detail
