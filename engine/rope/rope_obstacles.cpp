#include "engine/rope/rope_obstacles.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace yoink {

namespace {

constexpr float kHair = 1e-5f;

float Cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

glm::vec2 OutwardOfEdge(glm::vec2 from, glm::vec2 to) {
  glm::vec2 e = to - from;
  float len = glm::length(e);
  if (len < kHair) return {0.0f, 0.0f};
  return glm::vec2(e.y, -e.x) / len;  // right of a counter-clockwise edge is outside
}

}  // namespace

void RopeObstacleSet::FinishPolygon(GameObject* object, uint64_t key, uint32_t first) {
  auto count = static_cast<uint32_t>(corners.size()) - first;
  if (count < 3) {
    corners.resize(first);
    return;
  }
  for (uint32_t i = 0; i < count; ++i) {
    glm::vec2 prev = corners[first + (i + count - 1) % count].position;
    glm::vec2 cur = corners[first + i].position;
    glm::vec2 next = corners[first + (i + 1) % count].position;
    glm::vec2 n = OutwardOfEdge(prev, cur) + OutwardOfEdge(cur, next);
    float len = glm::length(n);
    corners[first + i].normal = len > kHair ? n / len : OutwardOfEdge(prev, cur);
  }
  polygons.push_back({object, key, first, count});
}

void RopeObstacleSet::AddOutline(GameObject* object, uint64_t key, const glm::vec2* points, uint32_t count) {
  // Convex hull by the monotone chain; the outlines are a handful of points.
  scratch_.assign(points, points + count);
  std::sort(scratch_.begin(), scratch_.end(),
            [](glm::vec2 a, glm::vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  auto first = static_cast<uint32_t>(corners.size());
  auto push = [&](glm::vec2 p, size_t floor) {
    while (corners.size() >= floor + 2) {
      glm::vec2 a = corners[corners.size() - 2].position;
      glm::vec2 b = corners.back().position;
      if (Cross(b - a, p - b) > kHair * kHair) break;
      corners.pop_back();
    }
    if (corners.size() > first && glm::length(corners.back().position - p) < kHair) return;
    corners.push_back({p, {0.0f, 0.0f}, 1.0f});
  };
  for (glm::vec2 p : scratch_) push(p, first);
  size_t lowerEnd = corners.size();
  for (size_t i = scratch_.size(); i-- > 0;) push(scratch_[i], lowerEnd - 1);
  if (corners.size() > first + 1 && glm::length(corners.back().position - corners[first].position) < kHair)
    corners.pop_back();
  FinishPolygon(object, key, first);
}

void RopeObstacleSet::AddCircle(GameObject* object, uint64_t key, glm::vec2 center, float radius, int segments,
                                float startAngle) {
  segments = std::max(segments, 3);
  const float step = 2.0f * 3.14159265358979f / static_cast<float>(segments);
  // The corners of a polygon whose edges touch the circle lie 1/cos(half step) out.
  const float r = radius / std::cos(step * 0.5f);
  if (radius <= 0.0f) return;
  auto first = static_cast<uint32_t>(corners.size());
  for (int i = 0; i < segments; ++i) {
    float a = startAngle + step * static_cast<float>(i);
    glm::vec2 dir(std::cos(a), std::sin(a));
    corners.push_back({center + dir * r, dir, r / radius});
  }
  polygons.push_back({object, key, first, static_cast<uint32_t>(segments)});
}

void RopeObstacleSet::AddCapsule(GameObject* object, uint64_t key, glm::vec2 a, glm::vec2 b, float radius,
                                 int segments) {
  glm::vec2 axis = b - a;
  float len = glm::length(axis);
  if (radius <= 0.0f) return;
  if (len < kHair) {
    AddCircle(object, key, a, radius, segments, 0.0f);
    return;
  }
  axis /= len;
  int half = std::max(segments / 2, 2);
  const float step = 3.14159265358979f / static_cast<float>(half);
  const float r = radius / std::cos(step * 0.5f);
  const float axisAngle = std::atan2(axis.y, axis.x);
  auto first = static_cast<uint32_t>(corners.size());
  // Around b from a quarter turn clockwise of the axis to a quarter turn anticlockwise,
  // then around a the other half: counter-clockwise all the way. The straight sides
  // join the caps' end corners, so the outline encloses the capsule like the circle's.
  for (int end = 0; end < 2; ++end) {
    glm::vec2 c = end == 0 ? b : a;
    float base = axisAngle + (end == 0 ? -1.0f : 1.0f) * 3.14159265358979f * 0.5f;
    for (int i = 0; i <= half; ++i) {
      float ang = base + step * static_cast<float>(i);
      glm::vec2 dir(std::cos(ang), std::sin(ang));
      corners.push_back({c + dir * r, dir, 1.0f});
    }
  }
  FinishPolygon(object, key, first);
  // Round caps stand off like a circle's corners; FinishPolygon gave them their bisectors.
  for (uint32_t i = first; i < corners.size(); ++i) corners[i].standOff = r / radius;
}

}  // namespace yoink
