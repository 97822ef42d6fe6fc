#include "engine/rope/rope_geometry.h"

#include "engine/core/game_object.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace yoink {

namespace {

// A safety net against a degenerate scene (corners stacked on one line): a step
// never handles more wrap and unwrap events than this.
constexpr int kMaxEventsPerStep = 1024;
// More wrap points than any arm the game lets grow (it snaps back past about a hundred).
constexpr size_t kMaxWraps = 2048;
// How far inside the clear side the driving point is kept from an obstacle's edge.
constexpr float kClearMargin = 1e-3f;

double PerpDot(glm::dvec2 a, glm::dvec2 b) { return a.x * b.y - a.y * b.x; }

// Where the segment a->b is inside the convex counter-clockwise ring: [t0, t1]
// within [0, 1], or false when it never is.
bool ClipToRing(const std::vector<glm::vec2>& ring, glm::vec2 a, glm::vec2 b, float& t0, float& t1) {
  t0 = 0.0f;
  t1 = 1.0f;
  const glm::vec2 d = b - a;
  const size_t n = ring.size();
  for (size_t i = 0; i < n; ++i) {
    glm::vec2 e0 = ring[i], e1 = ring[(i + 1) % n];
    glm::vec2 edge = e1 - e0;
    // Inside is to the left of every edge: f(t) = cross(edge, a + d t - e0) > 0.
    float f0 = edge.x * (a.y - e0.y) - edge.y * (a.x - e0.x);
    float df = edge.x * d.y - edge.y * d.x;
    if (std::fabs(df) < 1e-12f) {
      if (f0 <= 0.0f) return false;
      continue;
    }
    float t = -f0 / df;
    if (df > 0.0f)
      t0 = std::max(t0, t);
    else
      t1 = std::min(t1, t);
    if (t0 >= t1) return false;
  }
  return true;
}

float PointToSegment(glm::vec2 a, glm::vec2 b, glm::vec2 p) {
  glm::vec2 ab = b - a;
  float l2 = glm::dot(ab, ab);
  float t = l2 > 0.0f ? glm::clamp(glm::dot(p - a, ab) / l2, 0.0f, 1.0f) : 0.0f;
  return glm::distance(a + ab * t, p);
}

bool IsWithin(const GameObject* o, const GameObject& root) {
  for (; o; o = o->Parent())
    if (o == &root) return true;
  return false;
}

}  // namespace

void RopeGeometry::Reserve() {
  wraps.reserve(64);
  candidates_.reserve(256);
  letGo_.reserve(16);
  ring_.reserve(64);
}

// ---------------------------------------------------------------- the unwrap rule

double RopeGeometry::BendTurn(const RopeWrapRecord& before, const RopeWrapRecord& at, glm::dvec2 p) {
  glm::dvec2 d = glm::dvec2(at.pos) - glm::dvec2(before.pos);
  double len = glm::length(d);
  if (len < 1e-6) return -1.0;  // on top of the previous point: nothing to bend round
  return static_cast<double>(at.sign) * PerpDot(d / len, p - glm::dvec2(at.pos));
}

void RopeGeometry::LetGoOpened(glm::vec2 p) {
  while (wraps.size() > 1 && Opened(wraps.size() - 1, p)) wraps.pop_back();
}

// ---------------------------------------------------------------- obstacles

void RopeGeometry::Collect(const RopeBox& box) {
  obstacles_.Clear();
  if (!source_) return;
  if (!sourceReady_) {
    source_->BeginUpdate();
    sourceReady_ = true;
  }
  source_->Collect(layerMask, box, std::max(circleSegments, 3), obstacles_);
}

glm::vec2 RopeGeometry::Pushed(const RopeObstacleCorner& c) const {
  return c.position + c.normal * (std::max(radius, 0.0f) * c.standOff);
}

void RopeGeometry::Query(glm::vec2 pivot, glm::vec2 a, glm::vec2 b) {
  candidates_.clear();
  const float pad = std::max(radius, 0.0f) + 1e-3f;
  RopeBox box{glm::min(pivot, glm::min(a, b)) - pad, glm::max(pivot, glm::max(a, b)) + pad};
  Collect(box);
  for (uint32_t pi = 0; pi < obstacles_.polygons.size(); ++pi) {
    const RopeObstaclePolygon& poly = obstacles_.polygons[pi];
    ring_.clear();
    for (uint32_t c = 0; c < poly.cornerCount; ++c) ring_.push_back(obstacles_.corners[poly.firstCorner + c].position);
    // An obstacle the pivot sits inside (a root placed in a collider) is not wrapped.
    float t0, t1;
    if (ClipToRing(ring_, pivot, pivot, t0, t1)) continue;
    for (uint32_t c = 0; c < poly.cornerCount; ++c) {
      const RopeObstacleCorner& corner = obstacles_.corners[poly.firstCorner + c];
      glm::vec2 p = Pushed(corner);
      if (p.x < box.min.x || p.x > box.max.x || p.y < box.min.y || p.y > box.max.y) continue;
      candidates_.push_back({p, corner.normal, pi, c});
    }
  }
}

void RopeGeometry::AddWrap(const Candidate& c, int sign) {
  const RopeObstaclePolygon& poly = obstacles_.polygons[c.polygon];
  RopeWrapRecord w;
  w.on = poly.object;
  float z = poly.object->GetTransform().Position().z;
  w.local = poly.object->GetTransform().InverseTransformPoint(glm::vec3(c.pos, z));
  w.pos = c.pos;
  w.z = z;
  w.shapeKey = poly.shapeKey;
  w.corner = c.corner;
  w.sign = sign;
  w.kind = RopeWrapKind::Corner;
  wraps.push_back(w);
}

bool RopeGeometry::InsideStandOff(const RopeObstaclePolygon& poly, glm::vec2 q) {
  ring_.clear();
  for (uint32_t c = 0; c < poly.cornerCount; ++c) ring_.push_back(Pushed(obstacles_.corners[poly.firstCorner + c]));
  float t0, t1;
  return ClipToRing(ring_, q, q, t0, t1);
}

bool RopeGeometry::JustLetGo(uint64_t key, uint32_t corner, glm::dvec2 p) const {
  const double reach = std::max(static_cast<double>(rewrapDistance), 1e-9);
  for (const LetGo& lg : letGo_)
    if (lg.shapeKey == key && lg.corner == corner && glm::length(p - lg.at) < reach) return true;
  return false;
}

// ---------------------------------------------------------------- the sweep

void RopeGeometry::Sweep(glm::vec2 from, glm::vec2 to) {
  const double merge = std::max(static_cast<double>(radius), 1e-4);
  const glm::dvec2 end(to);
  glm::dvec2 p(from);
  bool needQuery = true;
  constexpr double kInf = std::numeric_limits<double>::infinity();

  for (int iter = 0; iter < kMaxEventsPerStep; ++iter) {
    glm::dvec2 d = end - p;
    if (glm::dot(d, d) < 1e-14) break;
    const size_t k = wraps.size() - 1;
    const glm::dvec2 a(wraps[k].pos);
    const double scale = glm::length(p - a) + glm::length(end - a) + 1.0;

    // When does the bend at the pivot open past straight? The turn is affine
    // along the motion, so the moment is where it crosses zero.
    double tUnwrap = kInf;
    if (k >= 1) {
      double g0 = BendTurn(wraps[k - 1], wraps[k], p);
      double g1 = BendTurn(wraps[k - 1], wraps[k], end);
      // A point wrapped at p has turn zero there; rounding must not let it go at once.
      if (std::fabs(g0) < 1e-9 * scale) g0 = 0.0;
      if (g0 < 0.0)
        tUnwrap = 0.0;
      else if (g1 < 0.0)
        tUnwrap = g0 / (g0 - g1);
    }

    // Which corner does the free piece, turning about its pivot, meet first?
    double tWrap = kInf, bestDist = kInf;
    int best = -1;
    const glm::dvec2 pa = p - a;
    const double rot = PerpDot(pa, end - a);
    double sg = rot > 0 ? 1.0 : -1.0;
    if (std::fabs(rot) > 1e-12 * scale * scale && wraps.size() < kMaxWraps) {
      if (needQuery) {
        Query(glm::vec2(a), glm::vec2(p), to);
        needQuery = false;
      }
      const RopeWrapRecord& pivot = wraps[k];
      const RopeWrapRecord* before = k >= 1 ? &wraps[k - 1] : nullptr;
      for (size_t ci = 0; ci < candidates_.size(); ++ci) {
        const Candidate& c = candidates_[ci];
        const glm::dvec2 cp(c.pos);
        const glm::dvec2 v = cp - a;
        const double dist2 = glm::dot(v, v);
        if (dist2 < merge * merge) continue;  // closer than the arm's thickness: merged into the pivot
        const double vl = std::sqrt(dist2);
        const double eps = 1e-9 * (vl + glm::length(pa) + 1.0) * (vl + 1.0);
        if (sg * PerpDot(pa, v) < -eps) continue;              // behind where the piece starts
        if (sg * PerpDot(end - p, cp - p) <= eps) continue;    // beyond the wrist's path
        if (sg * PerpDot(a - end, cp - end) <= eps) continue;  // past where the piece ends
        // The obstacle is behind the corner, against its normal: it must be on the
        // side the arm turns to, or the piece came at the corner from inside.
        if (sg * PerpDot(v, -glm::dvec2(c.normal)) <= 0.0) continue;
        const RopeObstaclePolygon& poly = obstacles_.polygons[c.polygon];
        if (pivot.IsCorner(poly.shapeKey, c.corner) || (before && before->IsCorner(poly.shapeKey, c.corner))) continue;
        const double den = PerpDot(v, d);
        if (std::fabs(den) < 1e-300) continue;
        double t = std::clamp(PerpDot(pa, v) / den, 0.0, 1.0);
        if (JustLetGo(poly.shapeKey, c.corner, p + d * t)) continue;
        if (t < tWrap - 1e-12 || (t <= tWrap + 1e-12 && dist2 < bestDist)) {
          // The free end at that moment lies beyond the corner on the piece's line;
          // inside the obstacle's stand-off it only grazed the corner (sliding along
          // the obstacle), and the arm does not go round it.
          if (InsideStandOff(poly, glm::vec2(p + d * t))) continue;
          tWrap = t;
          bestDist = dist2;
          best = static_cast<int>(ci);
        }
      }
    }
    if (best >= 0 && !(tUnwrap <= tWrap)) {
      AddWrap(candidates_[static_cast<size_t>(best)], static_cast<int>(sg));
      p += d * tWrap;
      // The next triangle lies inside this one: the candidates still hold.
      continue;
    }
    if (tUnwrap < kInf) {
      const RopeWrapRecord& gone = wraps[k];
      p += d * tUnwrap;
      if (gone.kind == RopeWrapKind::Corner) letGo_.push_back({gone.shapeKey, gone.corner, p});
      wraps.pop_back();
      needQuery = true;  // the new pivot sweeps a triangle the last query may not cover
      continue;
    }
    break;
  }
}

// ---------------------------------------------------------------- the driving point

glm::vec2 RopeGeometry::ClearPoint(glm::vec2 guard, glm::vec2 wrist) {
  const glm::vec2 d = wrist - guard;
  const float len = glm::length(d);
  if (len < 1e-6f) return wrist;
  const float pad = std::max(radius, 0.0f) * 2.0f + 1e-3f;
  Collect(RopeBox{glm::min(guard, wrist) - pad, glm::max(guard, wrist) + pad});
  float clear = 1.0f;
  for (const RopeObstaclePolygon& poly : obstacles_.polygons) {
    ring_.clear();
    for (uint32_t c = 0; c < poly.cornerCount; ++c) ring_.push_back(Pushed(obstacles_.corners[poly.firstCorner + c]));
    float t0, t1;
    if (!ClipToRing(ring_, guard, wrist, t0, t1)) continue;
    if (t0 <= 0.0f) continue;  // the guard itself is in it: nothing clear to fall back on
    clear = std::min(clear, t0);
  }
  if (clear >= 1.0f) return wrist;
  return guard + d * std::max(0.0f, clear - kClearMargin / len);
}

bool RopeGeometry::MoveClear(glm::vec2 a, glm::vec2 b) {
  const float pad = std::max(radius, 0.0f) * 2.0f + 1e-3f;
  Collect(RopeBox{glm::min(a, b) - pad, glm::max(a, b) + pad});
  for (const RopeObstaclePolygon& poly : obstacles_.polygons) {
    ring_.clear();
    for (uint32_t c = 0; c < poly.cornerCount; ++c) ring_.push_back(Pushed(obstacles_.corners[poly.firstCorner + c]));
    float t0, t1;
    if (ClipToRing(ring_, a, b, t0, t1)) return false;
  }
  return true;
}

// ---------------------------------------------------------------- crossing

bool RopeGeometry::Crosses(const std::vector<glm::vec3>& polyline, const GameObject& obj) {
  if (polyline.size() < 2) return false;
  glm::vec2 lo(polyline[0]), hi(polyline[0]);
  for (const glm::vec3& p : polyline) {
    lo = glm::min(lo, glm::vec2(p));
    hi = glm::max(hi, glm::vec2(p));
  }
  const float r = std::max(radius, 0.0f);
  Collect(RopeBox{lo - r - 1e-3f, hi + r + 1e-3f});
  for (const RopeObstaclePolygon& poly : obstacles_.polygons) {
    if (!IsWithin(poly.object, obj)) continue;
    ring_.clear();
    for (uint32_t c = 0; c < poly.cornerCount; ++c) ring_.push_back(obstacles_.corners[poly.firstCorner + c].position);
    for (size_t i = 0; i + 1 < polyline.size(); ++i) {
      glm::vec2 a(polyline[i]), b(polyline[i + 1]);
      float t0, t1;
      if (ClipToRing(ring_, a, b, t0, t1)) return true;
      for (size_t e = 0; e < ring_.size(); ++e) {
        glm::vec2 c0 = ring_[e], c1 = ring_[(e + 1) % ring_.size()];
        float dist = std::min({PointToSegment(a, b, c0), PointToSegment(a, b, c1), PointToSegment(c0, c1, a),
                               PointToSegment(c0, c1, b)});
        if (dist < r) return true;
      }
    }
  }
  return false;
}

}  // namespace yoink
