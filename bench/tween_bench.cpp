// One tween phase with 1,000 live Move tweens on 1,000 objects, beside a bare loop
// doing the same work by hand (the same easing curve, the same SetPosition on the
// same objects), so the manager's own overhead reads as a ratio that holds on a
// noisy machine. The tweens loop forever, so every update does the full work and
// the phase allocates nothing.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/tween/tween_manager.h"

namespace {

constexpr int kTweens = 1000;
constexpr float kDt = 1.0f / 60.0f;

yoink::EngineOptions Quiet() {
  yoink::EngineOptions o;
  o.logToStderr = false;
  return o;
}

std::vector<yoink::GameObject*> MakeObjects(yoink::Engine& engine) {
  std::vector<yoink::GameObject*> objects;
  for (int i = 0; i < kTweens; ++i) {
    auto* o = engine.GetScene().CreateObject("mover");
    o->GetTransform().SetLocalPosition({static_cast<float>(i), 0, 0});
    objects.push_back(o);
  }
  return objects;
}

void BM_TweenUpdate1000Moves(benchmark::State& state) {
  yoink::Engine engine(Quiet());
  std::vector<yoink::GameObject*> objects = MakeObjects(engine);
  for (int i = 0; i < kTweens; ++i)
    engine.Tweens()
        .Move(objects[static_cast<size_t>(i)], {static_cast<float>(i), 5, 0}, 1.0f + 0.001f * static_cast<float>(i))
        .SetEase(yoink::Ease::OutQuad)
        .SetLoops(-1, yoink::LoopType::Yoyo);
  engine.Tweens().Update(kDt, kDt);  // the first step only captures the start values
  for (auto _ : state) engine.Tweens().Update(kDt, kDt);
  state.SetItemsProcessed(state.iterations() * kTweens);
  state.counters["live"] = static_cast<double>(engine.Tweens().LiveCount());
}
BENCHMARK(BM_TweenUpdate1000Moves);

// The same motion without the manager: yoyo time, the curve, a lerp, SetPosition.
void BM_TweenBareLoop1000Moves(benchmark::State& state) {
  yoink::Engine engine(Quiet());
  std::vector<yoink::GameObject*> objects = MakeObjects(engine);
  struct Motion {
    yoink::GameObject* object;
    glm::vec3 start, end;
    float duration;
    double time;
  };
  std::vector<Motion> motions;
  for (int i = 0; i < kTweens; ++i) {
    yoink::GameObject* o = objects[static_cast<size_t>(i)];
    motions.push_back({o, o->GetTransform().Position(), {static_cast<float>(i), 5, 0},
                       1.0f + 0.001f * static_cast<float>(i), 0.0});
  }
  for (auto _ : state) {
    for (Motion& m : motions) {
      m.time += kDt;
      double loops = std::floor(m.time / m.duration);
      auto f = static_cast<float>((m.time - loops * m.duration) / m.duration);
      if (static_cast<long>(loops) % 2 == 1) f = 1 - f;
      float e = yoink::EaseValue(yoink::Ease::OutQuad, f);
      m.object->GetTransform().SetPosition(m.start + (m.end - m.start) * e);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_TweenBareLoop1000Moves);

}  // namespace
