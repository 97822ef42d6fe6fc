/*
 * Scores a route by walking it leg by leg from the hand and holding it against the level's solids,
 * buttons and pickups. WindableSolids boils the solid circles down to compact bodies;
 * MeasureThought keeps those the drag passes near and asks TurnAround for the angle swept about
 * each, which decides wraps and loops. Holds, windows, ordered steps, bends and length then join
 * in with fixed weights. Nothing is kept between calls.
 */
#include "tools/level_gen/thought.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <map>

namespace yoink::levelgen {

namespace {

constexpr float kPi = 3.14159265f;

float SegDist(glm::vec2 a, glm::vec2 b, glm::vec2 p) {
  glm::vec2 ab = b - a;
  float l2 = glm::dot(ab, ab);
  float t = l2 < 1e-9f ? 0 : std::clamp(glm::dot(p - a, ab) / l2, 0.0f, 1.0f);
  return glm::length(a + ab * t - p);
}

}  // namespace

std::vector<WindableSolid> WindableSolids(const LevelShapes& s) {
  std::map<int, std::vector<const Circle*>> byOwner;
  for (const Circle& c : s.solid) byOwner[c.owner].push_back(&c);
  std::vector<WindableSolid> out;
  for (const auto& [owner, cs] : byOwner) {
    glm::vec2 lo{1e9f}, hi{-1e9f};
    for (const Circle* c : cs) {
      lo = glm::min(lo, c->c - glm::vec2(c->r));
      hi = glm::max(hi, c->c + glm::vec2(c->r));
    }
    glm::vec2 size = hi - lo;
    // The box includes the radii: one circle of radius 0.5 spans 1.0 and stays, two of them with
    // centres 1 apart span 2.0 and drop out.
    if (std::max(size.x, size.y) > 1.8f) continue;  // a wall: turned at its ends, counted as bends
    std::string name = owner >= 0 && static_cast<size_t>(owner) < s.ownerNames.size() ? s.ownerNames[static_cast<size_t>(owner)] : "solid";
    out.push_back({name, (lo + hi) * 0.5f, 0.5f * std::max(size.x, size.y)});
  }
  return out;
}


// Angles are summed with their sign, so winding a quarter turn and back gives about 0, while a
// full circle gives about 2 pi instead of folding back to 0.
float TurnAround(glm::vec2 centre, glm::vec2 hand, const std::vector<BotStep>& route) {
  float total = 0;
  glm::vec2 prev = hand;
  for (const BotStep& st : route) {
    // Split long segments so that each piece turns less than half a circle.
    glm::vec2 a = prev - centre, b = st.at - centre;
    const int parts = 8;
    for (int k = 0; k < parts; ++k) {
      glm::vec2 p = glm::mix(a, b, static_cast<float>(k) / parts), q = glm::mix(a, b, static_cast<float>(k + 1) / parts);
      // A point on the centre has no direction to measure an angle from.
      if (glm::length(p) < 1e-4f || glm::length(q) < 1e-4f) continue;
      total += std::atan2(p.x * q.y - p.y * q.x, glm::dot(p, q));
    }
    prev = st.at;
  }
  return total;
}

Thought MeasureThought(const LevelShapes& s, const std::vector<BotStep>& route, const std::vector<float>& windows) {
  Thought t;
  glm::vec2 prev = s.hand;
  for (const BotStep& st : route) {
    t.length += glm::length(st.at - prev);
    prev = st.at;
    if (st.wait > 0) ++t.holds;
  }
  // The first point (above the hand) and the last (the target) are no bends: three points make
  // one, and an empty route makes none.
  t.bends = std::max(0, static_cast<int>(route.size()) - 2);
  for (const WindableSolid& c : WindableSolids(s)) {
    // Only a post the drag passes near is wound: far away, the turn is the arm's sweep, not a wrap.
    float nearest = 1e9f;
    glm::vec2 p = s.hand;
    for (const BotStep& st : route) {
      nearest = std::min(nearest, SegDist(p, st.at, c.centre));
      p = st.at;
    }
    if (nearest > c.radius + 1.6f) continue;
    float turn = std::abs(TurnAround(c.centre, s.hand, route));
    // The threshold is about 5.98 radians, 343 degrees, so a loop that does not quite close still
    // counts.
    if (turn >= 2 * kPi - 0.3f) t.loops.push_back(c.name);
    if (turn >= kPi / 4) {
      ++t.postsWound;
      t.wrapAngle += turn;
    }
  }
  for (const Button& b : s.buttons) {
    glm::vec2 q = s.hand;
    for (const BotStep& st : route) {
      if (SegDist(q, st.at, b.at) < 0.6f) {
        ++t.orderSteps;
        break;
      }
      q = st.at;
    }
  }
  t.orderSteps += static_cast<int>(s.pickups.size());
  float windowTerm = 0;
  for (float w : windows) {
    if (w <= 0) continue;
    t.tightestWindow = t.tightestWindow == 0 ? w : std::min(t.tightestWindow, w);
    // A 0.5 s window adds 2; one of 0.2 s would add 5 but is capped at 3.
    windowTerm += std::clamp(1.0f / w, 0.0f, 3.0f);
  }
  t.score = 1.0f * static_cast<float>(t.postsWound) + 0.5f * (t.wrapAngle / kPi) + 1.0f * static_cast<float>(t.holds) +
            0.5f * windowTerm + 1.0f * static_cast<float>(t.orderSteps) + 0.3f * static_cast<float>(t.bends) +
            0.08f * t.length;
  return t;
}

}  // namespace yoink::levelgen
