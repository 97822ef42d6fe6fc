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

// A safety net against a degenerate scene (corners stacked on one line): a step
// never handles more wrap and unwrap events than this.
constexpr int kMaxEventsPerStep = 1024;
// More wrap points than any arm the game lets grow (it snaps back past about a hundred).
constexpr size_t kMaxWraps = 2048;

double Cross(glm::dvec2 a, glm::dvec2 b) { return a.x * b.y - a.y * b.x; }

bool ContainsPoint(const RopeObstacleSet& set, const RopeObstaclePolygon& poly, glm::vec2 p) {
  for (uint32_t i = 0; i < poly.cornerCount; ++i) {
    glm::vec2 a = set.corners[poly.firstCorner + i].position;
    glm::vec2 b = set.corners[poly.firstCorner + (i + 1) % poly.cornerCount].position;
    if ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x) <= 0.0f) return false;
  }
  return true;
}

}  // namespace

// ---------------------------------------------------------------- wrap points and pieces

glm::vec3 RopeWrapPoint::Position() const {
  if (GameObject* o = on_.Get()) return o->GetTransform().TransformPoint(local_);
  return last_;
}

void RopeWrapPoint::Attach(GameObject* obj) {
  last_ = Position();
  on_ = obj;
  local_ = glm::vec3(0.0f);
  if (obj) last_ = obj->GetTransform().Position();
  kind_ = Kind::Attached;
  shapeKey_ = 0;
  corner_ = 0;
}

Rope* RopePiece::Owner() const { return rope_.Get(); }

// ---------------------------------------------------------------- the rope

void Rope::Describe(TypeBuilder<Rope>& t) {
  t.Field("wristObject", &Rope::wristObject)
      .Field("rootObject", &Rope::rootObject)
      .Field("anchorOffset", &Rope::anchorOffset)
      .Field("layerMask", &Rope::layerMask)
      .Field("radius", &Rope::radius)
      .Field("circleSegments", &Rope::circleSegments)
      .Field("minUnwrapDistance", &Rope::minUnwrapDistance)
      .Method("Straighten", &Rope::Straighten);
}

Rope::Rope() = default;
Rope::~Rope() = default;

void Rope::Awake() {
  wraps_.reserve(64);
  pieces_.reserve(64);
  points_.reserve(66);
  fed_.reserve(66);
  candidates_.reserve(256);
  letGo_.reserve(16);
  // The arm has its first piece from the start, so whoever wakes after it finds it.
  if (wraps_.empty() || !PiecesMatch()) RebuildFromPieces();
  UpdatePolyline();
}

void Rope::OnEnable() {
  // Switched back on, or shown again: take in whatever was done to the pieces meanwhile.
  if (!Object().IsDestroyPending() && !wraps_.empty() && !PiecesMatch()) RebuildFromPieces();
}

void Rope::OnDisable() {}

void Rope::LateUpdate() { Step(); }

void Rope::Refresh() { Step(); }

void Rope::Straighten() {
  if (wraps_.size() > 1) wraps_.resize(1);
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

void Rope::Step() {
  if (stepping_ || Object().IsDestroyPending()) return;
  stepping_ = true;
  if (wraps_.empty() || !PiecesMatch()) RebuildFromPieces();
  sourceReady_ = false;
  RefreshWraps();
  GameObject* wrist = wristObject.Get();
  if (wrist && !wrist->IsDestroyPending()) {
    glm::vec3 w = wrist->GetTransform().Position();
    glm::vec2 p1(w);
    if (!haveWrist_) {
      lastWrist_ = p1;
      haveWrist_ = true;
    }
    // Points the wrist is already past (a post moved, the arm was rebuilt) go first,
    // so the sweep starts from an arm that bends the way it should.
    while (wraps_.size() > 1 && ShouldUnwrap(wraps_.size() - 1, lastWrist_)) wraps_.pop_back();
    Sweep(lastWrist_, p1);
    while (wraps_.size() > 1 && ShouldUnwrap(wraps_.size() - 1, p1)) wraps_.pop_back();
    lastWrist_ = p1;
    lastWristZ_ = w.z;
  }
  SyncPieces();
  UpdatePolyline();
  stepping_ = false;
}

// ---- pieces against children

bool Rope::SameAs(const RopeWrapPoint& p, const Wrap& w) {
  return static_cast<uint8_t>(p.kind_) == w.kind && p.on_.Id() == w.on.Id() && p.shapeKey_ == w.shapeKey &&
         p.corner_ == w.corner && p.sign_ == w.sign;
}

bool Rope::PiecesMatch() const {
  if (pieces_.size() != wraps_.size()) return false;
  size_t j = 0;
  for (Transform* t : GetTransform().Children()) {
    GameObject& o = t->Owner();
    if (o.IsDestroyPending()) continue;
    RopePiece* mine = j < pieces_.size() ? pieces_[j].Get() : nullptr;
    if (mine && &mine->Object() == &o) {
      if (mine->IsDestroyPending() || !SameAs(mine->front_, wraps_[j])) return false;
      ++j;
      continue;
    }
    // Something other than a piece under the rope is not the rope's business.
    if (o.GetComponent<RopePiece>()) return false;
  }
  return j == pieces_.size();
}

void Rope::RebuildFromPieces() {
  wraps_.clear();
  pieces_.clear();
  Wrap root;
  root.on = RootObject();
  root.local = anchorOffset;
  root.kind = static_cast<uint8_t>(Kind::Root);
  glm::vec3 rp = RootPosition();
  root.pos = glm::vec2(rp);
  root.z = rp.z;
  wraps_.push_back(root);

  RopePiece* rootPiece = nullptr;
  bool first = true;
  // Index loop: destroying a piece leaves it among the children until the flush.
  const auto& kids = GetTransform().Children();
  for (size_t i = 0; i < kids.size(); ++i) {
    GameObject& o = kids[i]->Owner();
    if (o.IsDestroyPending()) continue;
    RopePiece* p = o.GetComponent<RopePiece>();
    if (!p) continue;
    const RopeWrapPoint& f = p->front_;
    bool isFirst = first;
    first = false;
    if (isFirst && f.kind_ == Kind::Root) {
      rootPiece = p;
      continue;
    }
    GameObject* on = f.on_.Get();
    bool usable = on && !on->IsDestroyPending() && on->ActiveInHierarchy() &&
                  (f.kind_ == Kind::Corner || f.kind_ == Kind::Attached) && wraps_.size() < kMaxWraps;
    if (!usable) {
      // Its corner's collider is gone, or it is a second root: it has no place on the arm.
      GetScene().Destroy(&o);
      continue;
    }
    Wrap w;
    w.on = on;
    w.local = f.local_;
    w.shapeKey = f.shapeKey_;
    w.corner = f.corner_;
    w.sign = f.sign_;
    w.kind = static_cast<uint8_t>(f.kind_);
    glm::vec3 wp = on->GetTransform().TransformPoint(w.local);
    w.pos = glm::vec2(wp);
    w.z = wp.z;
    wraps_.push_back(w);
    pieces_.emplace_back(p);
  }
  if (!rootPiece) {
    rootPiece = MakePiece(0);
    rootPiece->GetTransform().SetAsFirstSibling();
  }
  pieces_.insert(pieces_.begin(), Ref<RopePiece>(rootPiece));

  // A point re-attached by game code turns the way the arm bends there now.
  GameObject* wrist = wristObject.Get();
  for (size_t i = 1; i < wraps_.size(); ++i) {
    if (wraps_[i].kind != static_cast<uint8_t>(Kind::Attached)) continue;
    glm::dvec2 prev = wraps_[i - 1].pos, cur = wraps_[i].pos;
    glm::dvec2 next = i + 1 < wraps_.size() ? glm::dvec2(wraps_[i + 1].pos)
                      : wrist               ? glm::dvec2(glm::vec2(wrist->GetTransform().Position()))
                                            : cur;
    wraps_[i].sign = Cross(cur - prev, next - cur) < 0 ? -1 : 1;
  }
  // The fronts are what the arm is now; carry on from where the wrist is.
  for (size_t i = 0; i < pieces_.size(); ++i) FillPoint(pieces_[i]->front_, wraps_[i]);
  haveWrist_ = false;
  LayOutPieces();
}

void Rope::RefreshWraps() {
  Wrap& root = wraps_[0];
  GameObject* r = RootObject();
  if (root.on.Get() != r) root.on = r;
  root.local = anchorOffset;
  glm::vec3 rp = r->GetTransform().TransformPoint(anchorOffset);
  root.pos = glm::vec2(rp);
  root.z = rp.z;
  size_t w = 1;
  for (size_t i = 1; i < wraps_.size(); ++i) {
    Wrap& wr = wraps_[i];
    GameObject* on = wr.on.Get();
    // A point on a collider that is gone (or hidden) has nothing left to bend round.
    if (!on || on->IsDestroyPending() || !on->ActiveInHierarchy()) continue;
    glm::vec3 p = on->GetTransform().TransformPoint(wr.local);
    wr.pos = glm::vec2(p);
    wr.z = p.z;
    if (w != i) wraps_[w] = wr;
    ++w;
  }
  wraps_.resize(w);
}

// ---- wrapping

bool Rope::ShouldUnwrap(size_t k, glm::vec2 p) const {
  const Wrap& a = wraps_[k];
  const Wrap& b = wraps_[k - 1];
  glm::dvec2 d = glm::dvec2(a.pos) - glm::dvec2(b.pos);
  double len = glm::length(d);
  if (len < 1e-6) return true;  // on top of the previous point: nothing to bend round
  glm::dvec2 n = d / len;
  glm::dvec2 q = glm::dvec2(p) - glm::dvec2(a.pos);
  double side = static_cast<double>(a.sign) * Cross(n, q);
  return side < -static_cast<double>(minUnwrapDistance) && glm::dot(n, q) > 0.0;
}

bool Rope::SameCorner(const Wrap& w, uint64_t key, uint32_t corner) const {
  return w.kind == static_cast<uint8_t>(Kind::Corner) && w.shapeKey == key && w.corner == corner;
}

void Rope::Query(glm::vec2 pivot, glm::vec2 a, glm::vec2 b) {
  candidates_.clear();
  obstacles_.Clear();
  RopeObstacleSource* src = Source();
  if (!src) return;
  if (!sourceReady_) {
    src->BeginUpdate();
    sourceReady_ = true;
  }
  const float pad = std::max(radius, 0.0f) + 1e-3f;
  RopeBox box{glm::min(pivot, glm::min(a, b)) - pad, glm::max(pivot, glm::max(a, b)) + pad};
  src->Collect(layerMask, box, std::max(circleSegments, 3), obstacles_);
  const float push = std::max(radius, 0.0f);
  for (uint32_t pi = 0; pi < obstacles_.polygons.size(); ++pi) {
    const RopeObstaclePolygon& poly = obstacles_.polygons[pi];
    // An obstacle the pivot sits inside (a root placed in a collider) is not wrapped.
    if (ContainsPoint(obstacles_, poly, pivot)) continue;
    for (uint32_t c = 0; c < poly.cornerCount; ++c) {
      const RopeObstacleCorner& corner = obstacles_.corners[poly.firstCorner + c];
      glm::vec2 p = corner.position + corner.normal * (push * corner.standOff);
      if (p.x < box.min.x || p.x > box.max.x || p.y < box.min.y || p.y > box.max.y) continue;
      candidates_.push_back({p, pi, c});
    }
  }
}

void Rope::AddWrap(const Candidate& c, int sign) {
  const RopeObstaclePolygon& poly = obstacles_.polygons[c.polygon];
  Wrap w;
  w.on = poly.object;
  float z = poly.object->GetTransform().Position().z;
  w.local = poly.object->GetTransform().InverseTransformPoint(glm::vec3(c.pos, z));
  w.pos = c.pos;
  w.z = z;
  w.shapeKey = poly.shapeKey;
  w.corner = c.corner;
  w.sign = sign;
  w.kind = static_cast<uint8_t>(Kind::Corner);
  wraps_.push_back(w);
}

void Rope::Sweep(glm::vec2 from, glm::vec2 to) {
  letGo_.clear();
  const double h = std::max(static_cast<double>(minUnwrapDistance), 0.0);
  const double merge = std::max(static_cast<double>(radius), 1e-4);
  const glm::dvec2 end(to);
  glm::dvec2 p(from);
  bool needQuery = true;
  constexpr double kInf = std::numeric_limits<double>::infinity();

  for (int iter = 0; iter < kMaxEventsPerStep; ++iter) {
    glm::dvec2 d = end - p;
    if (glm::dot(d, d) < 1e-14) break;
    const size_t k = wraps_.size() - 1;
    const glm::dvec2 a(wraps_[k].pos);

    // When does the wrist swing back past the line of the previous piece?
    double tUnwrap = kInf;
    if (k >= 1) {
      glm::dvec2 dir = a - glm::dvec2(wraps_[k - 1].pos);
      double len = glm::length(dir);
      if (len < 1e-6) {
        tUnwrap = 0;
      } else {
        glm::dvec2 n = dir / len;
        double s = wraps_[k].sign;
        double g0 = s * Cross(n, p - a) + h;
        double g1 = s * Cross(n, end - a) + h;
        if (g0 < 0) {
          if (glm::dot(n, p - a) > 0) tUnwrap = 0;
        } else if (g1 < 0) {
          double t = g0 / (g0 - g1);
          if (glm::dot(n, p + d * t - a) > 0) tUnwrap = t;
        }
      }
    }

    // Which corner does the free piece, turning about its pivot, meet first?
    double tWrap = kInf, bestDist = kInf;
    int best = -1;
    const glm::dvec2 pa = p - a;
    const double rot = Cross(pa, end - a);
    const double sizeScale = glm::length(pa) + glm::length(end - a) + 1.0;
    if (std::fabs(rot) > 1e-12 * sizeScale * sizeScale && wraps_.size() < kMaxWraps) {
      if (needQuery) {
        Query(glm::vec2(a), glm::vec2(p), to);
        needQuery = false;
      }
      const double sg = rot > 0 ? 1.0 : -1.0;
      const Wrap& pivot = wraps_[k];
      const Wrap* before = k >= 1 ? &wraps_[k - 1] : nullptr;
      for (size_t ci = 0; ci < candidates_.size(); ++ci) {
        const Candidate& c = candidates_[ci];
        const glm::dvec2 cp(c.pos);
        const glm::dvec2 v = cp - a;
        const double dist2 = glm::dot(v, v);
        if (dist2 < merge * merge) continue;  // closer than the arm's thickness: merged into the pivot
        const double vl = std::sqrt(dist2);
        const double eps = 1e-9 * (vl + glm::length(pa) + 1.0) * (vl + 1.0);
        if (sg * Cross(pa, v) < -eps) continue;              // behind where the piece starts
        if (sg * Cross(end - p, cp - p) <= eps) continue;    // beyond the wrist's path
        if (sg * Cross(a - end, cp - end) <= eps) continue;  // past where the piece ends
        const RopeObstaclePolygon& poly = obstacles_.polygons[c.polygon];
        if (SameCorner(pivot, poly.shapeKey, c.corner) || (before && SameCorner(*before, poly.shapeKey, c.corner)))
          continue;
        bool justLet = false;
        for (const auto& lg : letGo_) justLet |= lg.first == poly.shapeKey && lg.second == c.corner;
        if (justLet) continue;
        const double den = Cross(v, d);
        if (std::fabs(den) < 1e-300) continue;
        double t = std::clamp(Cross(pa, v) / den, 0.0, 1.0);
        if (t < tWrap - 1e-12 || (t <= tWrap + 1e-12 && dist2 < bestDist)) {
          tWrap = t;
          bestDist = dist2;
          best = static_cast<int>(ci);
        }
      }
      if (tUnwrap <= tWrap && tUnwrap < kInf) {
        // fall through to the unwrap below
      } else if (best >= 0) {
        AddWrap(candidates_[static_cast<size_t>(best)], static_cast<int>(sg));
        p += d * tWrap;
        // The next triangle lies inside this one: the candidates still hold.
        continue;
      }
    }
    if (tUnwrap < kInf) {
      const Wrap& gone = wraps_[k];
      if (gone.kind == static_cast<uint8_t>(Kind::Corner)) letGo_.emplace_back(gone.shapeKey, gone.corner);
      wraps_.pop_back();
      p += d * tUnwrap;
      needQuery = true;  // the new pivot sweeps a triangle the last query may not cover
      continue;
    }
    break;
  }
}

// ---- pieces

RopePiece* Rope::MakePiece(size_t index) {
  GameObject* o = GetScene().CreateObject(fmt::format("Piece{}", index), &Object());
  o->SetLayer(Object().Layer());
  auto* piece = o->AddComponent<RopePiece>();
  piece->rope_ = this;
  if (index < wraps_.size()) o->GetTransform().SetPosition(glm::vec3(wraps_[index].pos, wraps_[index].z));
  return piece;
}

void Rope::FillPoint(RopeWrapPoint& p, const Wrap& w) const {
  p.on_ = w.on;
  p.local_ = w.local;
  p.last_ = glm::vec3(w.pos, w.z);
  p.shapeKey_ = w.shapeKey;
  p.corner_ = w.corner;
  p.sign_ = w.sign;
  p.kind_ = static_cast<Kind>(w.kind);
}

void Rope::SyncPieces() {
  // Keep every piece whose front is still a wrap point, in order; destroy the rest
  // and add pieces for the points wrapped since.
  bool changed = false;
  size_t j = 0, kept = 0;
  for (size_t i = 0; i < pieces_.size(); ++i) {
    RopePiece* p = pieces_[i].Get();
    if (p && !p->Object().IsDestroyPending() && j < wraps_.size() && SameAs(p->front_, wraps_[j])) {
      if (kept != i) changed = true;
      pieces_[kept++] = pieces_[i];
      ++j;
      continue;
    }
    changed = true;
    if (p) GetScene().Destroy(&p->Object());
  }
  pieces_.resize(kept);
  for (; j < wraps_.size(); ++j) {
    RopePiece* p = MakePiece(j);
    FillPoint(p->front_, wraps_[j]);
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
    if (last && last->back_.on_.Id() != wristObject.Id()) LayOutPieces();
  }
}

void Rope::LayOutPieces() {
  GameObject* wrist = wristObject.Get();
  char name[32];
  for (size_t i = 0; i < pieces_.size(); ++i) {
    RopePiece* p = pieces_[i].Get();
    if (!p) continue;
    if (i + 1 < wraps_.size() && i + 1 < pieces_.size()) {
      FillPoint(p->back_, wraps_[i + 1]);
    } else {
      RopeWrapPoint& b = p->back_;
      b.on_ = wrist;
      b.local_ = glm::vec3(0.0f);
      b.last_ = wrist ? wrist->GetTransform().Position() : glm::vec3(lastWrist_, lastWristZ_);
      b.shapeKey_ = 0;
      b.corner_ = 0;
      b.sign_ = 0;
      b.kind_ = Kind::Wrist;
    }
    auto res = fmt::format_to_n(name, sizeof(name) - 1, "Piece{}", i);
    *res.out = '\0';
    if (p->Object().Name() != name) p->Object().SetName(name);
  }
}

void Rope::UpdatePolyline() {
  points_.clear();
  for (const Wrap& w : wraps_) points_.emplace_back(w.pos, w.z);
  if (GameObject* wrist = wristObject.Get()) points_.push_back(wrist->GetTransform().Position());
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
