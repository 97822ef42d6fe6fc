// The arm's per-frame cost: one rope update with the arm wound round posts in a
// field of 200 obstacles on real physics colliders, feeding the arm's mesh, and
// how many heap allocations an update makes (counted by the replaced global
// operator new below; it should be none once the arm has settled).

#include "engine/core/engine.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics.h"
#include "engine/render/arm_mesh_renderer.h"
#include "engine/render/render_components.h"
#include "engine/rope/rope.h"
#include "engine/rope/rope_piece.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <set>

namespace {
std::atomic<uint64_t> gAllocations{0};
}  // namespace

void* operator new(std::size_t n) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace yoink {
namespace {

EngineOptions Quiet() {
  EngineOptions o;
  o.logToStderr = false;
  return o;
}

// 200 obstacles on a 20 x 10 grid, 2 units apart: round posts and square blocks
// in turn. The arm starts below the grid's left corner and the wrist weaves up
// through the columns, round one post after another.
struct Field {
  Engine engine{Quiet()};
  Rope* rope = nullptr;
  ArmMeshRenderer* mesh = nullptr;
  GameObject* wrist = nullptr;

  Field() {
    engine.AddSystem(std::make_unique<Physics>(engine));
    RegisterRenderComponents(engine.Components());
    Scene& s = engine.GetScene();
    for (int row = 0; row < 10; ++row)
      for (int col = 0; col < 20; ++col) {
        GameObject* o = s.CreateObject(fmt::format("Obstacle{}_{}", col, row));
        o->GetTransform().SetPosition({2.0f * col, 2.0f * row, 0});
        if ((row + col) % 2 == 0)
          o->AddComponent<CircleCollider>()->radius = 0.35f;
        else
          o->AddComponent<BoxCollider>()->size = {0.7f, 0.7f, 1};
      }
    wrist = s.CreateObject("Wrist");
    wrist->GetTransform().SetPosition({-1, -1, 0});
    GameObject* arm = s.CreateObject("Arm");
    arm->GetTransform().SetPosition({-1, -3, 0});
    mesh = arm->AddComponent<ArmMeshRenderer>();  // the rope feeds it every frame the arm moves
    rope = arm->AddComponent<Rope>();
    rope->wristObject = wrist;
    rope->radius = 0.1f;
    // The hand's centre, a little ahead of the wrist: the arm is driven from the
    // last point clear of posts on the line from it to the wrist, as in the game.
    GameObject* centre = s.CreateObject("HandCentre", wrist);
    centre->GetTransform().SetLocalPosition({0.3f, 0, 0});
    rope->wristGuard = centre;
    engine.Step(1.0f / 60.0f);
  }

  void DragTo(glm::vec2 to, int steps) {
    glm::vec2 from(wrist->GetTransform().Position());
    for (int i = 1; i <= steps; ++i) {
      wrist->GetTransform().SetPosition({from + (to - from) * (static_cast<float>(i) / steps), 0});
      engine.Step(1.0f / 60.0f);
    }
  }

  size_t WoundObjects() const {
    std::set<const GameObject*> on;
    for (size_t i = 1; i < rope->PieceCount(); ++i) on.insert(rope->Piece(i)->Front().WoundOn().Get());
    return on.size();
  }
};

// Up one gap between columns and down the next, turning round the post at the
// top and bottom of each, until the arm is wound round ten of them.
void WindRoundPosts(Field& f) {
  for (int col = 0; col < 10 && f.WoundObjects() < 10; ++col) {
    float x = 2.0f * col + 1.0f;
    bool up = col % 2 == 0;
    f.DragTo({x, up ? 5.0f : -1.0f}, 30);
    f.DragTo({x + 2.0f, up ? 5.0f : -1.0f}, 15);
  }
}

void RopeUpdateWoundRoundTenPosts(benchmark::State& state) {
  Field f;
  WindRoundPosts(f);
  const glm::vec2 hold(f.wrist->GetTransform().Position());
  const size_t pieces = f.rope->PieceCount();
  // The hand wobbles a little on the spot, as it does under a resting finger.
  int frame = 0;
  auto wobble = [&] {
    float a = 0.1f * static_cast<float>(frame++);
    f.wrist->GetTransform().SetPosition({hold + 0.01f * glm::vec2(std::cos(a), std::sin(a)), 0});
  };
  for (int i = 0; i < 100; ++i) {  // warm-up: every buffer at its working size
    wobble();
    f.rope->Refresh();
  }
  uint64_t allocations = 0, updates = 0;
  for (auto _ : state) {
    state.PauseTiming();
    wobble();
    state.ResumeTiming();
    uint64_t before = gAllocations.load(std::memory_order_relaxed);
    f.rope->Refresh();
    allocations += gAllocations.load(std::memory_order_relaxed) - before;
    ++updates;
  }
  if (f.rope->PieceCount() != pieces) state.SkipWithError("the wobble changed the arm");
  state.counters["pieces"] = static_cast<double>(pieces);
  state.counters["woundObjects"] = static_cast<double>(f.WoundObjects());
  state.counters["allocsPerUpdate"] = updates ? static_cast<double>(allocations) / static_cast<double>(updates) : 0;
  state.SetLabel("200 obstacles");
}
BENCHMARK(RopeUpdateWoundRoundTenPosts)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace yoink
