/*
 * Turns points already in body coordinates into Box2D circles and polygons, gathered in the sink's
 * two vectors. Outline hands a convex outline whole to Convex and ear-clips a concave one into
 * triangles that go through Convex as well, so every polygon is built there. The degenerate flag
 * is shared by all calls and is not cleared for a new shape; it can be set while good pieces stay
 * in the vectors.
 */
#include "engine/physics/shape_sink.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace yoink::physics_detail {

namespace {

float Cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

constexpr float kWeld = 0.005f;       // points closer than this are one point
constexpr float kMinArea = 1e-6f;     // pieces thinner than this are dropped
constexpr float kMinRadius = 1e-4f;

}  // namespace

// ---------------------------------------------------------------- Affine2

float Affine2::MaxScale() const { return std::max(glm::length(A[0]), glm::length(A[1])); }

// The tolerance grows with the values: around 0 it is 0.0001, while two entries near 100 may
// differ by about 0.02.
bool Affine2::Near(const Affine2& o) const {
  auto close = [](float a, float b) { return std::fabs(a - b) <= 1e-4f * (1.0f + std::fabs(a) + std::fabs(b)); };
  return close(A[0][0], o.A[0][0]) && close(A[0][1], o.A[0][1]) && close(A[1][0], o.A[1][0]) &&
         close(A[1][1], o.A[1][1]) && close(t.x, o.t.x) && close(t.y, o.t.y);
}
// ---------------------------------------------------------------- ShapeSink

void ShapeSink::Circle(glm::vec2 center, float radius) {
  // The negated >= refuses a NaN radius too.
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

// Points may come in any order, but the list must not be empty: the second hull pass starts from
// pts.size() - 1.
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
  // Walks back for the upper chain; lo stops it from popping the lower chain's points. It ends by
  // repeating hull[0], hence the k - 1 below.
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
  // Sums to twice the area, positive because the hull runs counter-clockwise; a unit square gives
  // 2.
  for (size_t i = 0; i < welded.size(); ++i) area += Cross(welded[i], welded[(i + 1) % welded.size()]);
  if (welded.size() < 3 || area * 0.5f < kMinArea) {
    degenerate = true;
    return;
  }
  // Box2D takes at most b2_maxPolygonVertices per polygon: fan larger hulls into pieces.
  const size_t maxV = static_cast<size_t>(b2_maxPolygonVertices);
  // Each further piece shares welded[0] and the previous piece's last point, so no gap is left.
  // With a limit of 8, ten points give 0 to 7, then 0, 7, 8, 9.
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
  // The tests below take a negative cross product as a concave corner, which holds only for
  // counter-clockwise order.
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
  // Strictly inside: a vertex on the triangle's edge does not block the ear.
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
      // Convex raises the flag for an ear it drops, so the earlier value is kept to be put back.
      // The vertex goes either way, which lets the loop advance.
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
  // For the last triangle the flag is put back only if the sink holds some polygon; with none at
  // all, degenerate stays set.
  size_t before = polygons.size();
  Convex({pts[idx[0]], pts[idx[1]], pts[idx[2]]});
  if (polygons.size() == before && !polygons.empty()) degenerate = wasDegenerate;
}
}  // namespace yoink::physics_detail
