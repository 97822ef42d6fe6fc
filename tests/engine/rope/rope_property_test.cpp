// The arm under thousands of seeded random drags of its wrist on small scenes of
// posts, blocks and walls: scribbles, flicks, wedges into gaps, swings under
// posts, circles one way then the other. After every step the arm must hold its
// invariants (tests/engine/rope/rope_invariants.h); played back to the start
// along the same road, it must be one straight piece again.
//
// The wrist moves like a hand: it never enters an obstacle (grown by the arm's
// radius) and stops where it would. A failing seed prints its drag; run it
// alone with YOINK_ROPE_SEED=<seed>, or more of them with YOINK_ROPE_PATHS=<n>
// (scripts/rope_soak.sh runs a long batch).

#include "engine/core/engine.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics.h"
#include "engine/rope/rope.h"
#include "engine/rope/rope_piece.h"
#include "tests/engine/rope/rope_invariants.h"

#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace yoink {
namespace {

constexpr float kStepPi = 3.14159265358979f;
constexpr float kArmRadius = 0.2f;    // as the hand's arm
constexpr float kHandMargin = 0.25f;  // how close to an obstacle's surface the wrist may come

struct Shape {
  glm::vec2 center;
  glm::vec2 half;  // a box's half size; a circle when half.y < 0 (radius half.x)
  float angle = 0;  // degrees
};

struct SceneDef {
  const char* name;
  std::vector<Shape> shapes;
};

// One stretch of a drag: the wrist heads for `to` over `frames` frames (1: a flick).
struct Leg {
  glm::vec2 to;
  int frames;
};

std::string Describe(const std::vector<Leg>& legs) {
  std::string s;
  for (const Leg& l : legs) s += fmt::format("{{{{{:.3f}f, {:.3f}f}}, {}}}, ", l.to.x, l.to.y, l.frames);
  return s;
}

const glm::vec2 kRoot{0, -6};
const glm::vec2 kStart{0, -5.4f};

std::vector<SceneDef> Scenes() {
  return {
      {"posts in a row", {{{-4.2f, 0.2f}, {0.53f, -1}}, {{-2.4f, 0.2f}, {0.53f, -1}}, {{-0.6f, 0.2f}, {0.53f, -1}},
                          {{1.2f, 0.2f}, {0.53f, -1}}, {{3.0f, 0.2f}, {0.53f, -1}}}},
      {"one post", {{{2.6f, 2.4f}, {0.53f, -1}}}},
      {"walls and blocks", {{{-1.0f, 0.0f}, {1.95f, 0.35f}, 20}, {{2.0f, 3.0f}, {0.75f, 0.75f}, 45},
                            {{-2.5f, 3.0f}, {0.53f, -1}}, {{2.5f, -2.5f}, {0.4f, 1.2f}, -10}}},
      {"a crowd", {{{-3, -2}, {0.5f, -1}}, {{-1, -1}, {0.4f, -1}}, {{1.5f, -1.5f}, {0.6f, 0.3f}, 30},
                   {{3, 1}, {0.5f, -1}}, {{0, 1.5f}, {0.5f, 0.5f}, 0}, {{-2.5f, 2.5f}, {0.8f, 0.25f}, -35},
                   {{1.5f, 3.8f}, {0.45f, -1}}}},
  };
}

// How far p is from the shape's surface (negative inside).
float Distance(const Shape& s, glm::vec2 p) {
  if (s.half.y < 0) return glm::distance(p, s.center) - s.half.x;
  float a = -s.angle * kStepPi / 180.0f;
  glm::vec2 q = p - s.center;
  q = {q.x * std::cos(a) - q.y * std::sin(a), q.x * std::sin(a) + q.y * std::cos(a)};
  glm::vec2 d = glm::abs(q) - s.half;
  return glm::length(glm::max(d, glm::vec2(0.0f))) + std::min(std::max(d.x, d.y), 0.0f);
}

bool Clear(const SceneDef& scene, glm::vec2 p) {
  for (const Shape& s : scene.shapes)
    if (Distance(s, p) < kHandMargin) return false;
  return std::fabs(p.x) < 5.2f && p.y > -6.6f && p.y < 7.0f;
}

// The wrist's move from a towards b: as far as it gets before it would touch something.
glm::vec2 Reach(const SceneDef& scene, glm::vec2 a, glm::vec2 b) {
  const float len = glm::distance(a, b);
  const int n = std::max(1, static_cast<int>(std::ceil(len / 0.05f)));
  glm::vec2 last = a;
  for (int i = 1; i <= n; ++i) {
    glm::vec2 p = a + (b - a) * (static_cast<float>(i) / n);
    if (!Clear(scene, p)) return last;
    last = p;
  }
  return last;
}

std::vector<Leg> RandomDrag(const SceneDef& scene, uint32_t seed) {
  std::mt19937 rng(seed);
  auto uni = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
  auto anywhere = [&] { return glm::vec2(uni(-5, 5), uni(-6, 6.5f)); };
  std::vector<Leg> legs;
  const int kind = static_cast<int>(seed / 4 % 5);
  switch (kind) {
    case 0:  // scribble
      for (int i = 0, n = 3 + static_cast<int>(rng() % 6); i < n; ++i)
        legs.push_back({anywhere(), 4 + static_cast<int>(rng() % 30)});
      break;
    case 1:  // flicks: long jumps in a frame or two
      for (int i = 0, n = 2 + static_cast<int>(rng() % 5); i < n; ++i)
        legs.push_back({anywhere(), 1 + static_cast<int>(rng() % 2)});
      break;
    case 2: {  // wedge into the gap beside an obstacle, then away under it
      const Shape& s = scene.shapes[rng() % scene.shapes.size()];
      glm::vec2 side = s.center + glm::vec2(uni(-1.2f, 1.2f), uni(-1.0f, 0.2f));
      legs.push_back({side, 10 + static_cast<int>(rng() % 20)});
      legs.push_back({s.center, 5 + static_cast<int>(rng() % 10)});
      legs.push_back({s.center + glm::vec2(uni(-3, 3), uni(-4, -1)), 1 + static_cast<int>(rng() % 12)});
      break;
    }
    case 3: {  // lean on the underside of an obstacle, then yanked down or aside
      const Shape& s = scene.shapes[rng() % scene.shapes.size()];
      legs.push_back({s.center - glm::vec2(uni(-0.4f, 0.4f), 1.2f), 10 + static_cast<int>(rng() % 20)});
      legs.push_back({s.center, 6});
      legs.push_back({s.center + glm::vec2(uni(-0.3f, 0.3f), -0.2f), 4});
      legs.push_back({s.center + glm::vec2(uni(-4, 4), uni(-6, -2)), 1 + static_cast<int>(rng() % 4)});
      break;
    }
    default: {  // circles round an obstacle one way, then the other
      const Shape& s = scene.shapes[rng() % scene.shapes.size()];
      float r = std::max(s.half.x, s.half.y) + kHandMargin + uni(0.1f, 1.0f);
      float a = uni(0, 2 * kStepPi);
      float turns = uni(0.5f, 2.5f) * (rng() % 2 ? 1.0f : -1.0f);
      float back = -turns * uni(0.3f, 1.2f);
      legs.push_back({s.center + r * glm::vec2(std::cos(a), std::sin(a)), 15});
      for (float total : {turns, back}) {
        int n = static_cast<int>(std::fabs(total) * 24) + 1;
        for (int i = 1; i <= n; ++i) {
          a += total * 2 * kStepPi / static_cast<float>(n);
          legs.push_back({s.center + r * glm::vec2(std::cos(a), std::sin(a)), 1 + static_cast<int>(rng() % 3)});
        }
      }
      break;
    }
  }
  return legs;
}

struct Played {
  std::string failure;  // "" when every step held
  std::string drag;
};

Played Play(const SceneDef& scene, const std::vector<Leg>& legs) {
  EngineOptions o;
  o.logToStderr = false;
  Engine engine(o);
  engine.AddSystem(std::make_unique<Physics>(engine));
  Scene& s = engine.GetScene();
  for (const Shape& sh : scene.shapes) {
    GameObject* obj = s.CreateObject("Obstacle");
    obj->GetTransform().SetPosition({sh.center, 0});
    obj->GetTransform().SetEulerAngles({0, 0, sh.angle});
    if (sh.half.y < 0)
      obj->AddComponent<CircleCollider>()->radius = sh.half.x;
    else
      obj->AddComponent<BoxCollider>()->size = {sh.half * 2.0f, 1};
  }
  GameObject* wrist = s.CreateObject("Wrist");
  wrist->GetTransform().SetPosition({kStart, 0});
  GameObject* arm = s.CreateObject("Arm");
  arm->GetTransform().SetPosition({kRoot, 0});
  auto* rope = arm->AddComponent<Rope>();
  rope->wristObject = wrist;
  rope->radius = kArmRadius;
  const float dt = 1.0f / 60.0f;
  engine.Step(dt);
  rope_test::RopeInvariants inv(engine, *rope);

  Played out;
  out.drag = Describe(legs);
  std::vector<glm::vec2> road{kStart};
  auto stepTo = [&](glm::vec2 p, const char* phase, size_t leg) {
    wrist->GetTransform().SetPosition({p, 0});
    engine.Step(dt);
    if (std::string f = inv.Check(); !f.empty() && out.failure.empty())
      out.failure = fmt::format("{} leg {}, wrist at ({:.3f}, {:.3f}): {}", phase, leg, p.x, p.y, f);
  };
  for (size_t li = 0; li < legs.size() && out.failure.empty(); ++li) {
    glm::vec2 from = road.back();
    for (int f = 1; f <= legs[li].frames && out.failure.empty(); ++f) {
      glm::vec2 want = from + (legs[li].to - from) * (static_cast<float>(f) / legs[li].frames);
      glm::vec2 p = Reach(scene, road.back(), want);
      road.push_back(p);
      stepTo(p, "out", li);
    }
  }
  // Back along the same road: every bend made on the way out comes off again.
  for (size_t i = road.size(); i-- > 0 && out.failure.empty();) stepTo(road[i], "back", i);
  if (out.failure.empty() && rope->PieceCount() != 1)
    out.failure = fmt::format("back at the start the arm still has {} pieces", rope->PieceCount());
  return out;
}

int EnvInt(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoi(v) : fallback;
}

TEST(RopeProperty, RandomDragsKeepTheArmSound) {
  const std::vector<SceneDef> scenes = Scenes();
  const int only = EnvInt("YOINK_ROPE_SEED", -1);
  const int paths = EnvInt("YOINK_ROPE_PATHS", 1200);
  int failures = 0;
  for (int seed = only >= 0 ? only : 0; seed < (only >= 0 ? only + 1 : paths); ++seed) {
    const SceneDef& scene = scenes[static_cast<size_t>(seed) % scenes.size()];
    Played p = Play(scene, RandomDrag(scene, static_cast<uint32_t>(seed)));
    if (p.failure.empty()) continue;
    ADD_FAILURE() << "seed " << seed << " on \"" << scene.name << "\": " << p.failure
                  << "\n  replay: YOINK_ROPE_SEED=" << seed << "\n  drag: " << p.drag;
    if (++failures >= 5) break;
  }
}

}  // namespace
}  // namespace yoink
