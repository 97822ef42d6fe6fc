#pragma once
// What any drag must leave the arm holding, checked after every step:
//   - the pieces are the wrap points plus one, and the arm runs root -> wrap
//     points -> the point that drives it;
//   - every bend still turns the way it was made (a bend opened past straight
//     is gone), and turns round its obstacle from the outside: the obstacle
//     lies on the inner side of both the piece coming in and the piece going out;
//   - no piece passes through the interior of an obstacle on the rope's mask
//     (each shrunk by a small tolerance);
//   - the point that drives the arm is not inside an obstacle.
// Obstacles that moved since the checker was made are left out: a post that
// moves through the arm is a crossing, which the game handles on its own.

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/rope/rope.h"
#include "engine/rope/rope_physics_obstacles.h"
#include "engine/rope/rope_piece.h"

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace yoink::rope_test {

class RopeInvariants {
 public:
  static constexpr float kInside = 0.02f;  // how far into an obstacle counts as through it
  static constexpr float kTurnSlack = 2e-4f;

  RopeInvariants(Engine& engine, Rope& rope) : source_(engine), rope_(rope) { Gather(initial_); }

  // "" when every invariant holds, else what broke.
  std::string Check() {
    std::map<Key, Ring> now;
    Gather(now);
    const std::vector<glm::vec3>& pts = rope_.Points();
    if (rope_.PieceCount() != rope_.WrapCount() + 1 || pts.size() != rope_.PieceCount() + 1)
      return fmt::format("{} pieces for {} wrap points and {} polyline points", rope_.PieceCount(), rope_.WrapCount(),
                         pts.size());
    for (size_t i = 1; i + 1 < pts.size(); ++i) {
      RopePiece* piece = rope_.Piece(i);
      if (!piece) return fmt::format("piece {} is missing", i);
      glm::vec2 prev(pts[i - 1]), at(pts[i]), next(pts[i + 1]);
      const float s = static_cast<float>(piece->Front().Turn());
      glm::vec2 in = at - prev;
      float inLen = glm::length(in);
      if (inLen > 1e-4f && s * Cross(in / inLen, next - at) < -kTurnSlack)
        return fmt::format("bend {} at ({:.4f}, {:.4f}) has opened past straight and is still there", i, at.x, at.y);
      const Ring* ring = NearestRing(now, piece->Front().WoundOn().Get(), at);
      if (!ring || !Static(now, *ring)) continue;
      glm::vec2 g = ring->centroid;
      glm::vec2 out = next - at;
      float outLen = glm::length(out);
      bool inOk = inLen < 1e-4f || s * Cross(in / inLen, g - at) > -kTurnSlack;
      bool outOk = outLen < 1e-3f || s * Cross(out / outLen, g - at) > -kTurnSlack;
      if (!inOk || !outOk)
        return fmt::format("bend {} at ({:.4f}, {:.4f}) turns round {} from the inside", i, at.x, at.y,
                           ring->object ? ring->object->Name() : std::string("?"));
    }
    for (const auto& [key, ring] : now) {
      if (!Static(now, ring)) continue;
      for (size_t i = 0; i + 1 < pts.size(); ++i)
        if (Through(ring.shrunk, glm::vec2(pts[i]), glm::vec2(pts[i + 1])))
          return fmt::format("piece {} ({:.3f}, {:.3f}) -> ({:.3f}, {:.3f}) passes through {}", i, pts[i].x, pts[i].y,
                             pts[i + 1].x, pts[i + 1].y, ring.object ? ring.object->Name() : std::string("?"));
      glm::vec2 drive(pts.back());
      if (Through(ring.shrunk, drive, drive))
        return fmt::format("the arm is driven from ({:.3f}, {:.3f}), inside {}", drive.x, drive.y,
                           ring.object ? ring.object->Name() : std::string("?"));
    }
    return "";
  }

 private:
  using Key = std::pair<const GameObject*, uint64_t>;
  struct Ring {
    const GameObject* object = nullptr;
    std::vector<glm::vec2> points;  // the obstacle, counter-clockwise
    std::vector<glm::vec2> shrunk;  // pulled in by kInside
    glm::vec2 centroid{0.0f};
  };

  static float Cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

  void Gather(std::map<Key, Ring>& out) {
    set_.Clear();
    source_.BeginUpdate();
    source_.Collect(rope_.layerMask, RopeBox{{-1e4f, -1e4f}, {1e4f, 1e4f}}, std::max(rope_.circleSegments, 3), set_);
    for (const RopeObstaclePolygon& poly : set_.polygons) {
      Ring r;
      r.object = poly.object;
      for (uint32_t c = 0; c < poly.cornerCount; ++c) r.points.push_back(set_.corners[poly.firstCorner + c].position);
      for (glm::vec2 p : r.points) r.centroid += p / static_cast<float>(r.points.size());
      for (uint32_t c = 0; c < poly.cornerCount; ++c) {
        const RopeObstacleCorner& k = set_.corners[poly.firstCorner + c];
        r.shrunk.push_back(k.position - k.normal * kInside);
      }
      out[{poly.object, poly.shapeKey}] = std::move(r);
    }
  }

  bool Static(const std::map<Key, Ring>& now, const Ring& r) const {
    for (const auto& [key, ring] : now) {
      if (&ring != &r) continue;
      auto it = initial_.find(key);
      if (it == initial_.end() || it->second.points.size() != r.points.size()) return false;
      for (size_t i = 0; i < r.points.size(); ++i)
        if (glm::distance(it->second.points[i], r.points[i]) > 1e-4f) return false;
      return true;
    }
    return false;
  }

  static const Ring* NearestRing(const std::map<Key, Ring>& now, const GameObject* on, glm::vec2 at) {
    const Ring* best = nullptr;
    float bestD = 1e9f;
    for (const auto& [key, ring] : now) {
      if (ring.object != on) continue;
      for (glm::vec2 p : ring.points)
        if (glm::distance(p, at) < bestD) {
          bestD = glm::distance(p, at);
          best = &ring;
        }
    }
    return best;
  }

  // Whether the segment a-b enters the convex counter-clockwise ring.
  static bool Through(const std::vector<glm::vec2>& ring, glm::vec2 a, glm::vec2 b) {
    float t0 = 0, t1 = 1;
    glm::vec2 d = b - a;
    for (size_t i = 0; i < ring.size(); ++i) {
      glm::vec2 e0 = ring[i], e1 = ring[(i + 1) % ring.size()];
      glm::vec2 edge = e1 - e0;
      float f0 = Cross(edge, a - e0);
      float df = Cross(edge, d);
      if (std::fabs(df) < 1e-12f) {
        if (f0 <= 0) return false;
        continue;
      }
      float t = -f0 / df;
      if (df > 0)
        t0 = std::max(t0, t);
      else
        t1 = std::min(t1, t);
      if (t0 >= t1) return false;
    }
    return true;
  }

  PhysicsRopeObstacles source_;
  Rope& rope_;
  RopeObstacleSet set_;
  std::map<Key, Ring> initial_;
};

}  // namespace yoink::rope_test
