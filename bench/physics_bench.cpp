// One plane-physics frame of a busy level: 40 moving balls and crates bouncing
// inside a walled room with posts and trigger zones, stepped through the engine
// (transform sync, step, write-back, contact tracking and delivery) and, for
// comparison, the same bodies in a bare Box2D world.

#include "engine/core/engine.h"
#include "engine/physics/physics.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <memory>
#include <vector>

namespace {

using namespace yoink;

// Serves both as the engine's fixed step and as the frame time given to Step, so a frame holds one
// physics step; the bare world steps by the same amount, which keeps the two costs comparable.
constexpr float kDt = 0.02f;
constexpr int kMovers = 40;

struct Wall {
  glm::vec2 at, size;
  bool trigger;
};

// 4 room walls, 11 posts, 5 trigger zones.
std::vector<Wall> Walls() {
  // Walls are 1 thick and centred at 10.5, so their inner faces sit at 10 and the room is 20 x 20.
  // The length of 22 makes them overlap at the corners, leaving no gap.
  std::vector<Wall> w = {{{0, -10.5f}, {22, 1}, false}, {{0, 10.5f}, {22, 1}, false},
                         {{-10.5f, 0}, {1, 22}, false}, {{10.5f, 0}, {1, 22}, false}};
  for (int i = 0; i < 11; ++i)
    w.push_back({{-7.5f + 1.5f * static_cast<float>(i), (i % 2 ? 3.0f : -3.0f)}, {0.6f, 0.6f}, false});
  // The trigger flag becomes isTrigger in EngineScene and isSensor in BareScene.
  for (int i = 0; i < 5; ++i) w.push_back({{-6.0f + 3.0f * static_cast<float>(i), 6.5f}, {1.5f, 1.5f}, true});
  return w;
}

// Ten to a row, four rows: i = 23 is column 3, row 2, at (-3.2, -5.6). The top row is at y = -4.4,
// below the lower posts, and the spacing exceeds a mover's size, so nothing overlaps at the start.
glm::vec2 MoverAt(int i) { return {-8.0f + 1.6f * static_cast<float>(i % 10), -8.0f + 1.2f * static_cast<float>(i / 10)}; }
// Depends on the index alone, so both scenes launch alike: i = 13 gives (3 + 6, 2 + 3) = (9, 5),
// and an even index heads down instead.
glm::vec2 MoverVelocity(int i) {
  return {3.0f + static_cast<float>(i % 7), (i % 2 ? 1.0f : -1.0f) * (2.0f + static_cast<float>(i % 5))};
}

// Counts what it hears, so delivery is part of the cost.
class Counter : public Component {
  YOINK_COMPONENT(Counter)
 public:
  int n = 0;
  void OnTriggerEnter(const Contact&) override { ++n; }
  void OnTriggerExit(const Contact&) override { ++n; }
  void OnCollisionEnter(const Contact&) override { ++n; }
};

struct EngineScene {
  // Static because it runs in the initialiser of engine, before the constructor body.
  static EngineOptions Quiet() {
    EngineOptions o;
    o.logToStderr = false;
    o.fixedDeltaTime = kDt;
    return o;
  }
  Engine engine{Quiet()};
  EngineScene() {
    engine.AddSystem(std::make_unique<Physics>(engine));
    Scene& s = engine.GetScene();
    for (const Wall& w : Walls()) {
      GameObject* o = s.CreateObject(w.trigger ? "Zone" : "Wall");
      o->GetTransform().SetPosition({w.at, 0});
      auto* b = o->AddComponent<BoxCollider>();
      b->size = {w.size, 1};
      b->isTrigger = w.trigger;
      b->bounciness = 1;
    }
    for (int i = 0; i < kMovers; ++i) {
      GameObject* o = s.CreateObject("Mover");
      o->GetTransform().SetPosition({MoverAt(i), 0});
      auto* rb = o->AddComponent<Rigidbody>();
      rb->angularDrag = 0;
      // Odd movers are balls and even ones crates, 20 of each; BareScene picks its shapes by the
      // same test.
      if (i % 2) {
        auto* c = o->AddComponent<SphereCollider>();
        c->radius = 0.3f;
        c->bounciness = 1;
      } else {
        auto* c = o->AddComponent<BoxCollider>();
        c->size = {0.5f, 0.5f, 1};
        c->bounciness = 1;
      }
      o->AddComponent<Counter>();
      rb->SetVelocity({MoverVelocity(i), 0});
    }
    engine.Step(kDt);  // Start everything
  }
};

struct BareScene {
  b2World world{b2Vec2(0, 0)};
  BareScene() {
    for (const Wall& w : Walls()) {
      b2BodyDef d;
      d.position.Set(w.at.x, w.at.y);
      b2Body* b = world.CreateBody(&d);
      b2PolygonShape box;
      // SetAsBox takes half extents, so a 22 x 1 wall passes 11 and 0.5.
      box.SetAsBox(w.size.x / 2, w.size.y / 2);
      b2FixtureDef fd;
      fd.shape = &box;
      fd.isSensor = w.trigger;
      fd.restitution = 1;
      fd.friction = 0;
      // Box2D clones the shape here, so the local one may go out of scope.
      b->CreateFixture(&fd);
    }
    for (int i = 0; i < kMovers; ++i) {
      b2BodyDef d;
      d.type = b2_dynamicBody;
      d.position.Set(MoverAt(i).x, MoverAt(i).y);
      d.linearVelocity.Set(MoverVelocity(i).x, MoverVelocity(i).y);
      b2Body* b = world.CreateBody(&d);
      b2CircleShape circle;
      circle.m_radius = 0.3f;
      b2PolygonShape box;
      box.SetAsBox(0.25f, 0.25f);
      b2FixtureDef fd;
      fd.shape = i % 2 ? static_cast<b2Shape*>(&circle) : static_cast<b2Shape*>(&box);
      fd.restitution = 1;
      fd.friction = 0;
      // Fixture density defaults to 0; a mover needs some to get its mass from its shape.
      fd.density = 1;
      b->CreateFixture(&fd);
    }
    // Matches the untimed first step in EngineScene, so both worlds are one step old when timing
    // starts.
    world.Step(kDt, 8, 3);
  }
};

void BM_PhysicsEngineFrame(benchmark::State& state) {
  EngineScene scene;
  for (auto _ : state) scene.engine.Step(kDt);
  // 20 fixed bodies (4 walls, 11 posts, 5 zones) plus the 40 movers.
  state.SetLabel("60 bodies, one fixed step per frame");
}
BENCHMARK(BM_PhysicsEngineFrame);

void BM_PhysicsBareBox2DStep(benchmark::State& state) {
  BareScene scene;
  for (auto _ : state) scene.world.Step(kDt, 8, 3);
}
BENCHMARK(BM_PhysicsBareBox2DStep);

// Both, interleaved, so the ratio holds on a noisy machine.
void BM_PhysicsEngineOverBare(benchmark::State& state) {
  EngineScene engineScene;
  BareScene bareScene;
  using Clock = std::chrono::steady_clock;
  double engineTime = 0, bareTime = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    engineScene.engine.Step(kDt);
    // One reading ends the engine's share and starts the bare world's, so no time falls between
    // them.
    auto t1 = Clock::now();
    bareScene.world.Step(kDt, 8, 3);
    auto t2 = Clock::now();
    engineTime += std::chrono::duration<double>(t1 - t0).count();
    bareTime += std::chrono::duration<double>(t2 - t1).count();
  }
  state.counters["ratio"] = bareTime > 0 ? engineTime / bareTime : 0.0;
}
BENCHMARK(BM_PhysicsEngineOverBare);

}  // namespace
