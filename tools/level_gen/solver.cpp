#include "tools/level_gen/solver.h"

#include "tools/level_gen/content_files.h"
#include "tools/level_gen/level_shapes.h"
#include "tools/level_gen/thought.h"

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <set>

namespace yoink::levelgen {

using nlohmann::json;

namespace {

constexpr float kHandRadius = 0.42f;
// Half the width the Hand prefab draws its arm at (ArmMeshRenderer width 0.36):
// a trap loses where it meets the arm as drawn, so every clearance the arm
// keeps from a trap is measured from its edge, not its centre line.
constexpr float kArmHalfWidth = 0.18f;
// What the arm's edge keeps from a trap on a planned route, for the wobble of
// the rope and of the hand's steering.
constexpr float kArmMargin = 0.06f;
constexpr float kArmClearance = kArmHalfWidth + kArmMargin;
constexpr float kInf = std::numeric_limits<float>::infinity();

float SegDist(glm::vec2 a, glm::vec2 b, glm::vec2 p) {
  glm::vec2 ab = b - a;
  float l2 = glm::dot(ab, ab);
  float t = l2 < 1e-9f ? 0 : std::clamp(glm::dot(p - a, ab) / l2, 0.0f, 1.0f);
  return glm::length(a + ab * t - p);
}

// Clearance between a segment and a set of circles (negative: it cuts one).
float Clearance(glm::vec2 a, glm::vec2 b, const std::vector<Circle>& cs, const std::set<int>& skipOwners = {}) {
  float best = kInf;
  for (const Circle& c : cs) {
    if (!skipOwners.empty() && skipOwners.count(c.owner)) continue;
    best = std::min(best, SegDist(a, b, c.c) - c.r);
  }
  return best;
}

class Planner {
 public:
  explicit Planner(const LevelShapes& s) : s_(s) {
    start_ = s.hand + glm::vec2(0, 0.5f);
    BuildNodes();
    BuildGraph();
  }

  // Candidate drags, best first (each from the point above the hand to the target).
  std::vector<std::vector<glm::vec2>> Candidates(size_t want) {
    struct Scored {
      float cost;
      std::vector<glm::vec2> route;
    };
    std::vector<Scored> all;
    const size_t n = nodes_.size();
    auto consider = [&](const std::vector<size_t>& anchors) {
      std::vector<size_t> seq{0};
      size_t at = 0;
      for (size_t a : anchors) {
        if (dist_[at][a] == kInf) return;
        AppendPath(at, a, seq);
        at = a;
      }
      if (dist_[at][1] == kInf) return;
      AppendPath(at, 1, seq);
      std::vector<glm::vec2> route;
      for (size_t i : seq) route.push_back(nodes_[i]);
      route = Simplify(route);
      all.push_back({Cost(route), route});
    };
    consider({});
    std::vector<size_t> keyNodes;
    for (size_t i = 2; i < n; ++i)
      if (key_[i]) keyNodes.push_back(i);
    for (size_t a : keyNodes) consider({a});
    // Pairs of anchors among the most promising single anchors and the specials.
    std::vector<std::pair<float, size_t>> singles;
    for (size_t a : keyNodes) {
      std::vector<size_t> seq{0};
      if (dist_[0][a] == kInf || dist_[a][1] == kInf) continue;
      AppendPath(0, a, seq);
      AppendPath(a, 1, seq);
      std::vector<glm::vec2> r;
      for (size_t i : seq) r.push_back(nodes_[i]);
      singles.push_back({Cost(Simplify(r)), a});
    }
    std::sort(singles.begin(), singles.end());
    std::vector<size_t> top;
    for (size_t i = 0; i < singles.size() && top.size() < 18; ++i) top.push_back(singles[i].second);
    for (size_t i = 2; i < n; ++i)
      if (special_[i] && std::find(top.begin(), top.end(), i) == top.end()) top.push_back(i);
    for (size_t a : top)
      for (size_t b : top)
        if (a != b) consider({a, b});
    std::vector<size_t> specials;
    for (size_t i = 2; i < n; ++i)
      if (special_[i]) specials.push_back(i);
    if (specials.size() >= 2)
      for (size_t a : top) {
        std::vector<size_t> anchors = specials;
        anchors.insert(anchors.begin(), a);
        consider(anchors);
        anchors.erase(anchors.begin());
        anchors.push_back(a);
        consider(anchors);
      }
    std::sort(all.begin(), all.end(), [](const Scored& x, const Scored& y) { return x.cost < y.cost; });
    std::vector<std::vector<glm::vec2>> out;
    for (const Scored& sc : all) {
      bool dup = false;
      for (const auto& r : out) dup = dup || Same(r, sc.route);
      if (!dup) out.push_back(sc.route);
      if (out.size() >= want) break;
    }
    return out;
  }

  // The index of the route point before the first segment that passes a timed trap, or -1.
  int FirstTimedCrossing(const std::vector<glm::vec2>& route) const {
    glm::vec2 prev = s_.hand;
    for (size_t i = 0; i < route.size(); ++i) {
      if (Clearance(prev, route[i], s_.timed) < kHandRadius + 0.2f) return static_cast<int>(i) - 1;
      prev = route[i];
    }
    // The arm is walked back across them.
    std::vector<glm::vec2> arm = Taut(route);
    for (size_t i = 0; i + 1 < arm.size(); ++i)
      if (Clearance(arm[i], arm[i + 1], s_.timed) < kArmClearance) return static_cast<int>(route.size()) - 2;
    return -2;
  }

 private:
  void BuildNodes() {
    nodes_ = {start_, s_.target};
    key_ = {false, false};
    special_ = {false, false};
    auto add = [&](glm::vec2 p, bool key, bool special) {
      if (p.x < -4.9f || p.x > 4.9f || p.y < -6.2f || p.y > 6.5f) return;
      if (!special) {
        for (const Circle& c : s_.solid)
          if (glm::length(p - c.c) < c.r + kHandRadius + 0.05f) return;
        for (const Circle& c : s_.danger)
          if (glm::length(p - c.c) < c.r + kHandRadius + 0.15f) return;
      }
      for (const glm::vec2& q : nodes_)
        if (glm::length(p - q) < 0.25f) return;
      nodes_.push_back(p);
      key_.push_back(key);
      special_.push_back(special);
    };
    for (const Button& b : s_.buttons) add(b.at, true, true);
    for (glm::vec2 p : s_.pickups) add(p, true, true);
    // Round the posts (solid circles of a post's size) and off the corners of boxes.
    for (const Circle& c : s_.solid)
      if (c.r > 0.45f)
        for (int k = 0; k < 8; ++k) {
          float a = k * 3.14159265f / 4;
          add(c.c + glm::vec2(std::cos(a), std::sin(a)) * (c.r + 0.75f), true, false);
        }
    for (glm::vec2 p : s_.corners) add(p, true, false);
    for (float y = -5.6f; y <= 5.2f; y += 0.8f)
      for (float x = -4.5f; x <= 4.51f; x += 0.9f) add({x, y}, false, false);
    // Coarse grid points double as anchors, so that a detour into open space can be tried.
    for (size_t i = 2; i < nodes_.size(); ++i)
      if (!key_[i]) {
        glm::vec2 p = nodes_[i];
        int gx = static_cast<int>(std::round((p.x + 4.5f) / 0.9f)), gy = static_cast<int>(std::round((p.y + 5.6f) / 0.8f));
        if (gx % 3 == 0 && gy % 3 == 1) key_[i] = true;
      }
  }

  float EdgeCost(glm::vec2 a, glm::vec2 b) const {
    if (Clearance(a, b, s_.solid) < kHandRadius - 0.02f) return kInf;
    float len = glm::length(b - a);
    float cost = len;
    float d = Clearance(a, b, s_.danger, switchable_);
    if (d < kHandRadius + 0.1f) cost += 40;
    float t = Clearance(a, b, s_.timed);
    if (t < kHandRadius + 0.1f) cost += 2.5f;
    return cost;
  }

  void BuildGraph() {
    for (const Button& b : s_.buttons)
      for (const std::string& off : b.switchesOff)
        for (size_t i = 0; i < s_.ownerNames.size(); ++i)
          if (s_.ownerNames[i] == off) switchable_.insert(static_cast<int>(i));
    const size_t n = nodes_.size();
    std::vector<std::vector<float>> w(n, std::vector<float>(n, kInf));
    for (size_t i = 0; i < n; ++i)
      for (size_t j = i + 1; j < n; ++j)
        if (glm::length(nodes_[i] - nodes_[j]) < 3.2f || i < 2 || j < 2 || key_[i] || key_[j]) w[i][j] = w[j][i] = EdgeCost(nodes_[i], nodes_[j]);
    // Shortest paths from every node (Dijkstra, dense).
    dist_.assign(n, std::vector<float>(n, kInf));
    prev_.assign(n, std::vector<size_t>(n, SIZE_MAX));
    for (size_t src = 0; src < n; ++src) {
      std::vector<float>& d = dist_[src];
      std::vector<size_t>& pv = prev_[src];
      std::vector<bool> done(n, false);
      d[src] = 0;
      for (size_t it = 0; it < n; ++it) {
        size_t u = SIZE_MAX;
        for (size_t v = 0; v < n; ++v)
          if (!done[v] && d[v] < kInf && (u == SIZE_MAX || d[v] < d[u])) u = v;
        if (u == SIZE_MAX) break;
        done[u] = true;
        for (size_t v = 0; v < n; ++v)
          if (!done[v] && w[u][v] < kInf && d[u] + w[u][v] < d[v]) {
            d[v] = d[u] + w[u][v];
            pv[v] = u;
          }
      }
    }
  }

  void AppendPath(size_t from, size_t to, std::vector<size_t>& seq) const {
    std::vector<size_t> rev;
    for (size_t v = to; v != from && v != SIZE_MAX; v = prev_[from][v]) rev.push_back(v);
    for (auto it = rev.rbegin(); it != rev.rend(); ++it) seq.push_back(*it);
  }

  // The arm as it lies once the target is reached: the drag pulled taut round the solids.
  std::vector<glm::vec2> Taut(const std::vector<glm::vec2>& route) const {
    std::vector<glm::vec2> p{s_.hand};
    p.insert(p.end(), route.begin(), route.end());
    bool changed = true;
    while (changed && p.size() > 2) {
      changed = false;
      for (size_t i = 1; i + 1 < p.size(); ++i)
        if (Clearance(p[i - 1], p[i + 1], s_.solid) > 0.02f) {
          p.erase(p.begin() + static_cast<long>(i));
          changed = true;
          break;
        }
    }
    return p;
  }

  float Cost(const std::vector<glm::vec2>& route) const {
    float cost = 0;
    glm::vec2 prev = s_.hand;
    std::set<int> off;
    for (glm::vec2 p : route) {
      float c = EdgeCost(prev, p);
      if (c == kInf) return kInf;
      // A laser a button switches off is only safe once the button has been pressed on the way.
      std::vector<Circle> pending;
      for (const Circle& d : s_.danger)
        if (switchable_.count(d.owner) && !off.count(d.owner)) pending.push_back(d);
      if (Clearance(prev, p, pending) < kHandRadius + 0.1f) c += 40;
      for (const Button& b : s_.buttons)
        if (SegDist(prev, p, b.at) < 0.5f)
          for (const std::string& name : b.switchesOff)
            for (size_t i = 0; i < s_.ownerNames.size(); ++i)
              if (s_.ownerNames[i] == name) off.insert(static_cast<int>(i));
      cost += c;
      prev = p;
    }
    cost += SweepCost(route);
    std::vector<glm::vec2> arm = Taut(route);
    for (size_t i = 0; i + 1 < arm.size(); ++i) {
      if (Clearance(arm[i], arm[i + 1], s_.danger, off) < kArmClearance) cost += 30;
      if (Clearance(arm[i], arm[i + 1], s_.timed) < kArmClearance) cost += 1.5f;
    }
    for (glm::vec2 pk : s_.pickups) {
      float best = kInf;
      for (size_t i = 0; i + 1 < arm.size(); ++i) best = std::min(best, SegDist(arm[i], arm[i + 1], pk));
      if (best > 0.6f) cost += 25;
    }
    return cost;
  }

  // While the hand moves from one route point to the next, the arm's last piece
  // sweeps the triangle between its last bend and the two points: a trap that
  // stands in it (with the arm's width) is crossed during the drag, though
  // neither the hand's path nor the arm's final lie comes near it.
  float SweepCost(const std::vector<glm::vec2>& route) const {
    float cost = 0;
    std::vector<glm::vec2> prefix;
    glm::vec2 prev = s_.hand;
    for (glm::vec2 p : route) {
      glm::vec2 pivot = s_.hand;
      if (!prefix.empty()) {
        std::vector<glm::vec2> arm = Taut(prefix);
        pivot = arm[arm.size() - 2];
      }
      for (const Circle& c : s_.danger)
        if (!switchable_.count(c.owner) && TriangleDist(pivot, prev, p, c.c) - c.r < kArmClearance) {
          cost += 30;
          break;
        }
      for (const Circle& c : s_.timed)
        if (TriangleDist(pivot, prev, p, c.c) - c.r < kArmClearance) {
          cost += 1.0f;
          break;
        }
      prefix.push_back(p);
      prev = p;
    }
    return cost;
  }

  static float TriangleDist(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 p) {
    auto side = [](glm::vec2 u, glm::vec2 v, glm::vec2 q) { return (v.x - u.x) * (q.y - u.y) - (v.y - u.y) * (q.x - u.x); };
    float d1 = side(a, b, p), d2 = side(b, c, p), d3 = side(c, a, p);
    bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
    if (!(neg && pos)) return 0;
    return std::min({SegDist(a, b, p), SegDist(b, c, p), SegDist(c, a, p)});
  }

  // Drops the points the drag does not need: straight on wherever that costs no more.
  std::vector<glm::vec2> Simplify(std::vector<glm::vec2> r) const {
    float base = Cost(r);
    bool changed = true;
    while (changed && r.size() > 2) {
      changed = false;
      for (size_t i = 1; i + 1 < r.size(); ++i) {
        std::vector<glm::vec2> t = r;
        t.erase(t.begin() + static_cast<long>(i));
        float c = Cost(t);
        if (c <= base + 0.05f) {
          r = std::move(t);
          base = c;
          changed = true;
          break;
        }
      }
    }
    return r;
  }

  static bool Same(const std::vector<glm::vec2>& a, const std::vector<glm::vec2>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (glm::length(a[i] - b[i]) > 0.3f) return false;
    return true;
  }

  const LevelShapes& s_;
  glm::vec2 start_;
  std::vector<glm::vec2> nodes_;
  std::vector<bool> key_, special_;
  std::set<int> switchable_;
  std::vector<std::vector<float>> dist_;
  std::vector<std::vector<size_t>> prev_;
};


}  // namespace

BotResult TryRoute(const json& level, const std::string& name, const std::vector<BotStep>& route, bool straight,
                   const std::string& contentDir) {
  BotLevel l;
  l.name = name;
  l.jsonText = level.dump();
  l.route = route;
  l.straight = straight;
  l.skipTapCheck = straight;
  BotOptions o;
  o.contentDir = contentDir;
  o.timeLimit = 12.0f;
  return PlayLevel(l, o);
}

SolveResult Solve(const json& level, const std::string& name, const SolveOptions& o) {
  SolveResult res;
  LevelShapes shapes = ReadShapes(level, name, ContentDirOr(o.contentDir));
  if (!shapes.hasTarget) {
    res.lastFailure = "no object named \"target\"";
    return res;
  }
  Planner planner(shapes);
  std::vector<std::vector<glm::vec2>> candidates = planner.Candidates(o.candidates);
  static const std::vector<float> kHolds = {0.6f, 1.2f, 1.9f, 2.6f, 3.4f};
  const std::vector<float>& holds = o.holds.empty() ? kHolds : o.holds;
  auto attempt = [&](const std::vector<BotStep>& steps) {
    ++res.trials;
    BotResult r = TryRoute(level, name, steps, false, o.contentDir);
    if (o.log) {
      *o.log << "  trial " << res.trials << ":";
      for (const BotStep& st : steps) *o.log << fmt::format(" ({:.2f},{:.2f}){}", st.at.x, st.at.y, st.wait > 0 ? fmt::format(" hold {:.1f}", st.wait) : "");
      *o.log << (r.won ? " won" : " lost: " + r.detail) << "\n";
    }
    // A route that circles a post completely is no answer to show a player.
    if (r.won && !MeasureThought(shapes, steps).loops.empty()) {
      res.lastFailure = "the winning route circles a post";
      return false;
    }
    if (r.won && o.alsoWins) {
      std::string fault = o.alsoWins(steps);
      if (o.log && !fault.empty()) *o.log << "    refused: " << fault << "\n";
      if (!fault.empty()) {
        res.lastFailure = fault;
        return false;
      }
    }
    if (r.won) {
      res.won = true;
      res.route = steps;
      res.length = r.pathLength;
      res.wraps = r.maxWraps;
      res.waited = r.waited;
    } else {
      res.lastFailure = r.detail;
    }
    return r.won;
  };
  // Each candidate as it is and, when it passes a timed trap, at once again
  // holding still before that trap, as a player who met the trap would retry
  // the same way with a wait before moving on to another route.
  for (const auto& c : candidates) {
    if (res.trials >= o.maxTrials) return res;
    std::vector<BotStep> steps;
    for (glm::vec2 p : c) steps.push_back({p, 0});
    if (attempt(steps)) return res;
    int at = planner.FirstTimedCrossing(c);
    if (at == -2) continue;  // nothing timed on this route: holding changes nothing
    std::vector<int> holdAt{std::max(0, at)};
    if (o.holdAtEveryPoint)
      for (int i = 0; i + 1 < static_cast<int>(steps.size()); ++i)
        if (i != holdAt[0]) holdAt.push_back(i);
    for (int hold : holdAt) {
      for (float h : holds) {
        if (res.trials >= o.maxTrials) return res;
        steps[static_cast<size_t>(hold)].wait = h;
        if (attempt(steps)) return res;
      }
      steps[static_cast<size_t>(hold)].wait = 0;
    }
  }
  return res;
}

float DifficultyScore(const SolveResult& r) {
  float holds = 0;
  for (const BotStep& s : r.route)
    if (s.wait > 0) holds += 1;
  float bends = static_cast<float>(r.route.size()) - 2;
  return std::log2(1.0f + static_cast<float>(r.trials)) + 0.12f * r.length + 0.35f * static_cast<float>(r.wraps) +
         0.6f * holds + 0.25f * std::max(0.0f, bends);
}

}  // namespace yoink::levelgen
