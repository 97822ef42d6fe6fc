#include "engine/rope/rope.h"

#include "engine/core/engine.h"
#include "engine/physics/physics.h"
#include "engine/render/arm_mesh_renderer.h"
#include "engine/rope/rope_physics_obstacles.h"
#include "engine/rope/rope_piece.h"

#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace yoink {

namespace {

using Kind = RopeWrapPoint::Kind;

double Cross(glm::dvec2 a, glm::dvec2 b) { return a.x * b.y - a.y * b.x; }

}  // namespace

// ---------------------------------------------------------------- wrap points and pieces

glm::vec3 RopeWrapPoint::Position() const {
  if (GameObject* o = rec_.on.Get()) return o->GetTransform().TransformPoint(rec_.local);
  return glm::vec3(rec_.pos, rec_.z);
}

void RopeWrapPoint::Attach(GameObject* obj) {
  glm::vec3 at = obj ? obj->GetTransform().Position() : Position();
  rec_.on = obj;
  rec_.local = glm::vec3(0.0f);
  rec_.pos = glm::vec2(at);
  rec_.z = at.z;
  rec_.kind = Kind::Attached;
  rec_.shapeKey = 0;
  rec_.corner = 0;
}

Rope* RopePiece::Owner() const { return rope_.Get(); }

// ---------------------------------------------------------------- the rope

void Rope::Describe(TypeBuilder<Rope>& t) {
  t.Field("wristObject", &Rope::wristObject)
      .Field("wristGuard", &Rope::wristGuard)
      .Field("rootObject", &Rope::rootObject)
      .Field("anchorOffset", &Rope::anchorOffset)
      .Field("layerMask", &Rope::layerMask)
      .Field("radius", &Rope::radius)
      .Field("circleSegments", &Rope::circleSegments)
      .Field("rewrapDistance", &Rope::rewrapDistance)
      .Method("Straighten", &Rope::Straighten);
}

Rope::Rope() = default;
Rope::~Rope() = default;

void Rope::Awake() {
  geo_.Reserve();
  pieces_.reserve(64);
  points_.reserve(66);
  fed_.reserve(66);
  // The arm has its first piece from the start, so whoever wakes after it finds it.
  if (geo_.wraps.empty() || !PiecesMatch()) RebuildFromPieces();
  UpdatePolyline();
}

void Rope::OnEnable() {
  // Switched back on, or shown again: take in whatever was done to the pieces meanwhile.
  if (!Object().IsDestroyPending() && !geo_.wraps.empty() && !PiecesMatch()) RebuildFromPieces();
}

void Rope::OnDisable() {}

void Rope::LateUpdate() { Step(); }

void Rope::Refresh() { Step(); }

void Rope::Straighten() {
  if (geo_.wraps.size() > 1) geo_.wraps.resize(1);
  SyncPieces();
  UpdatePolyline();
}

RopePiece* Rope::Piece(size_t i) const { return i < pieces_.size() ? pieces_[i].Get() : nullptr; }

GameObject* Rope::RootObject() {
  GameObject* r = rootObject.Get();
  return r ? r : &Object();
}

glm::vec3 Rope::RootPosition() const {
  const GameObject* r = rootObject.Get();
  if (!r) r = &Object();
  return r->GetTransform().TransformPoint(anchorOffset);
}

RopeObstacleSource* Rope::Source() {
  if (custom_) return custom_;
  if (!physicsSource_) {
    if (!GetEngine().GetSystem<Physics>()) return nullptr;
    physicsSource_ = std::make_unique<PhysicsRopeObstacles>(GetEngine());
  }
  return physicsSource_.get();
}

void Rope::PrepareGeometry() {
  geo_.layerMask = layerMask;
  geo_.radius = radius;
  geo_.circleSegments = circleSegments;
  geo_.rewrapDistance = rewrapDistance;
  geo_.SetSource(Source());
  geo_.BeginStep();
}

glm::vec2 Rope::DrivePoint(const GameObject& wrist, const GameObject* guard) {
  glm::vec2 w(wrist.GetTransform().Position());
  if (!guard) return w;
  return geo_.ClearPoint(glm::vec2(guard->GetTransform().Position()), w);
}

bool Rope::Crosses(const GameObject& obj) {
  PrepareGeometry();
  return geo_.Crosses(points_, obj);
}

void Rope::Step() {
  if (stepping_ || Object().IsDestroyPending()) return;
  stepping_ = true;
  if (geo_.wraps.empty() || !PiecesMatch()) RebuildFromPieces();
  PrepareGeometry();
  RefreshWraps();
  GameObject* wrist = wristObject.Get();
  if (wrist && !wrist->IsDestroyPending()) {
    const GameObject* guard = wristGuard.Get();
    if (guard == wrist || (guard && guard->IsDestroyPending())) guard = nullptr;
    glm::vec2 p1 = DrivePoint(*wrist, guard);
    glm::vec2 g1 = guard ? glm::vec2(guard->GetTransform().Position()) : p1;
    if (!haveWrist_) {
      lastWrist_ = p1;
      lastGuard_ = g1;
      haveWrist_ = true;
    }
    // Points the wrist is already past (a post moved, the arm was rebuilt) go first,
    // so the sweep starts from an arm that bends the way it should.
    geo_.LetGoOpened(lastWrist_);
    if (!guard || geo_.MoveClear(lastWrist_, p1)) {
      geo_.Sweep(lastWrist_, p1);
    } else {
      // The straight move would cut through a post's stand-off (the hand turned
      // against it): go the way the arm really went, in along the hand to its
      // centre, with the centre, and out to the new point, all through clear space.
      geo_.Sweep(lastWrist_, lastGuard_);
      geo_.Sweep(lastGuard_, g1);
      geo_.Sweep(g1, p1);
    }
    geo_.LetGoOpened(p1);
    lastWrist_ = p1;
    lastGuard_ = g1;
    lastWristZ_ = wrist->GetTransform().Position().z;
  }
  SyncPieces();
  UpdatePolyline();
  stepping_ = false;
}

// ---- pieces against children

bool Rope::PiecesMatch() const {
  if (pieces_.size() != geo_.wraps.size()) return false;
  size_t j = 0;
  for (Transform* t : GetTransform().Children()) {
    GameObject& o = t->Owner();
    if (o.IsDestroyPending()) continue;
    RopePiece* mine = j < pieces_.size() ? pieces_[j].Get() : nullptr;
    if (mine && &mine->Object() == &o) {
      if (mine->IsDestroyPending() || !mine->front_.rec_.SameAs(geo_.wraps[j])) return false;
      ++j;
      continue;
    }
    // Something other than a piece under the rope is not the rope's business.
    if (o.GetComponent<RopePiece>()) return false;
  }
  return j == pieces_.size();
}

void Rope::RebuildFromPieces() {
  std::vector<RopeWrapRecord>& wraps = geo_.wraps;
  wraps.clear();
  pieces_.clear();
  RopeWrapRecord root;
  root.on = RootObject();
  root.local = anchorOffset;
  root.kind = Kind::Root;
  glm::vec3 rp = RootPosition();
  root.pos = glm::vec2(rp);
  root.z = rp.z;
  wraps.push_back(root);

  RopePiece* rootPiece = nullptr;
  bool first = true;
  // Index loop: destroying a piece leaves it among the children until the flush.
  const auto& kids = GetTransform().Children();
  for (size_t i = 0; i < kids.size(); ++i) {
    GameObject& o = kids[i]->Owner();
    if (o.IsDestroyPending()) continue;
    RopePiece* p = o.GetComponent<RopePiece>();
    if (!p) continue;
    const RopeWrapRecord& f = p->front_.rec_;
    bool isFirst = first;
    first = false;
    if (isFirst && f.kind == Kind::Root) {
      rootPiece = p;
      continue;
    }
    GameObject* on = f.on.Get();
    bool usable = on && !on->IsDestroyPending() && on->ActiveInHierarchy() &&
                  (f.kind == Kind::Corner || f.kind == Kind::Attached);
    if (!usable) {
      // Its corner's collider is gone, or it is a second root: it has no place on the arm.
      GetScene().Destroy(&o);
      continue;
    }
    RopeWrapRecord w = f;
    glm::vec3 wp = on->GetTransform().TransformPoint(w.local);
    w.pos = glm::vec2(wp);
    w.z = wp.z;
    wraps.push_back(w);
    pieces_.emplace_back(p);
  }
  if (!rootPiece) {
    rootPiece = MakePiece(0);
    rootPiece->GetTransform().SetAsFirstSibling();
  }
  pieces_.insert(pieces_.begin(), Ref<RopePiece>(rootPiece));

  // A point re-attached by game code turns the way the arm bends there now.
  GameObject* wrist = wristObject.Get();
  for (size_t i = 1; i < wraps.size(); ++i) {
    if (wraps[i].kind != Kind::Attached) continue;
    glm::dvec2 prev = wraps[i - 1].pos, cur = wraps[i].pos;
    glm::dvec2 next = i + 1 < wraps.size() ? glm::dvec2(wraps[i + 1].pos)
                      : wrist              ? glm::dvec2(glm::vec2(wrist->GetTransform().Position()))
                                           : cur;
    wraps[i].sign = Cross(cur - prev, next - cur) < 0 ? -1 : 1;
  }
  // The fronts are what the arm is now; carry on from where the wrist is.
  for (size_t i = 0; i < pieces_.size(); ++i) pieces_[i]->front_.rec_ = wraps[i];
  haveWrist_ = false;
  LayOutPieces();
}

void Rope::RefreshWraps() {
  std::vector<RopeWrapRecord>& wraps = geo_.wraps;
  RopeWrapRecord& root = wraps[0];
  GameObject* r = RootObject();
  if (root.on.Get() != r) root.on = r;
  root.local = anchorOffset;
  glm::vec3 rp = r->GetTransform().TransformPoint(anchorOffset);
  root.pos = glm::vec2(rp);
  root.z = rp.z;
  size_t w = 1;
  for (size_t i = 1; i < wraps.size(); ++i) {
    RopeWrapRecord& wr = wraps[i];
    GameObject* on = wr.on.Get();
    // A point on a collider that is gone (or hidden) has nothing left to bend round.
    if (!on || on->IsDestroyPending() || !on->ActiveInHierarchy()) continue;
    glm::vec3 p = on->GetTransform().TransformPoint(wr.local);
    wr.pos = glm::vec2(p);
    wr.z = p.z;
    if (w != i) wraps[w] = wr;
    ++w;
  }
  wraps.resize(w);
}

// ---- pieces

RopePiece* Rope::MakePiece(size_t index) {
  GameObject* o = GetScene().CreateObject(fmt::format("Piece{}", index), &Object());
  o->SetLayer(Object().Layer());
  auto* piece = o->AddComponent<RopePiece>();
  piece->rope_ = this;
  if (index < geo_.wraps.size()) o->GetTransform().SetPosition(glm::vec3(geo_.wraps[index].pos, geo_.wraps[index].z));
  return piece;
}

void Rope::SyncPieces() {
  // Keep every piece whose front is still a wrap point, in order; destroy the rest
  // and add pieces for the points wrapped since.
  bool changed = false;
  size_t j = 0, kept = 0;
  for (size_t i = 0; i < pieces_.size(); ++i) {
    RopePiece* p = pieces_[i].Get();
    if (p && !p->Object().IsDestroyPending() && j < geo_.wraps.size() && p->front_.rec_.SameAs(geo_.wraps[j])) {
      if (kept != i) changed = true;
      pieces_[kept++] = pieces_[i];
      ++j;
      continue;
    }
    changed = true;
    if (p) GetScene().Destroy(&p->Object());
  }
  pieces_.resize(kept);
  for (; j < geo_.wraps.size(); ++j) {
    RopePiece* p = MakePiece(j);
    p->front_.rec_ = geo_.wraps[j];
    pieces_.emplace_back(p);
    changed = true;
  }
  if (changed) {
    LayOutPieces();
    return;
  }
  // The wrist may have been changed by game code.
  if (!pieces_.empty()) {
    RopePiece* last = pieces_.back().Get();
    if (last && last->back_.rec_.on.Id() != wristObject.Id()) LayOutPieces();
  }
}

void Rope::LayOutPieces() {
  GameObject* wrist = wristObject.Get();
  char name[32];
  for (size_t i = 0; i < pieces_.size(); ++i) {
    RopePiece* p = pieces_[i].Get();
    if (!p) continue;
    if (i + 1 < geo_.wraps.size() && i + 1 < pieces_.size()) {
      p->back_.rec_ = geo_.wraps[i + 1];
    } else {
      RopeWrapRecord b;
      b.on = wrist;
      glm::vec3 at = wrist ? wrist->GetTransform().Position() : glm::vec3(lastWrist_, lastWristZ_);
      b.pos = glm::vec2(at);
      b.z = at.z;
      b.kind = Kind::Wrist;
      p->back_.rec_ = b;
    }
    auto res = fmt::format_to_n(name, sizeof(name) - 1, "Piece{}", i);
    *res.out = '\0';
    if (p->Object().Name() != name) p->Object().SetName(name);
  }
}

void Rope::UpdatePolyline() {
  points_.clear();
  for (const RopeWrapRecord& w : geo_.wraps) points_.emplace_back(w.pos, w.z);
  if (GameObject* wrist = wristObject.Get()) {
    glm::vec3 at = wrist->GetTransform().Position();
    // The arm ends where it is driven from: the wrist, or its clear stand-in.
    if (haveWrist_ && wristGuard) at = glm::vec3(lastWrist_, at.z);
    points_.push_back(at);
  }
  ArmMeshRenderer* mesh = mesh_.Get();
  if (!mesh) {
    mesh = GetComponent<ArmMeshRenderer>();
    mesh_ = mesh;
  }
  if (mesh && points_ != fed_) {
    fed_ = points_;
    mesh->SetPoints(points_);
  }
}

}  // namespace yoink
