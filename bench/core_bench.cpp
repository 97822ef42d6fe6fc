// Engine core costs: a frame over many idle objects, and building a prefab
// compared with only parsing its JSON.

#include "engine/core/engine.h"
#include "engine/resources/resources.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

namespace yoink {
namespace {

// Adds no Update of its own, so it shows what a component costs a frame merely by being there.
class Idle : public Component {
  YOINK_COMPONENT(Idle)
};

class Ticking : public Component {
  YOINK_COMPONENT(Ticking)
 public:
  // DoNotOptimize gives the override a body the compiler must keep, while the work stays close to
  // the bare call.
  void Update() override { benchmark::DoNotOptimize(this); }
};

class Piece : public Component {
  YOINK_COMPONENT(Piece)
 public:
  float speed = 0;
  int count = 0;
  std::string label;
  glm::vec3 offset{0.0f};
  Ref<GameObject> link;
  // These names are the keys FiftyObjectPrefab writes for each component, so a field renamed here
  // must be renamed there too.
  static void Describe(TypeBuilder<Piece>& t) {
    t.Field("speed", &Piece::speed).Field("count", &Piece::count).Field("label", &Piece::label).Field("offset", &Piece::offset)
        .Field("link", &Piece::link);
  }
};

EngineOptions Quiet() {
  EngineOptions o;
  o.logToStderr = false;
  return o;
}

// 1,000 objects with three components each; `updating` of the three override Update.
void FrameOverObjects(benchmark::State& state) {
  int updating = static_cast<int>(state.range(0));
  Engine engine(Quiet());
  for (int i = 0; i < 1000; ++i) {
    GameObject* o = engine.GetScene().CreateObject(fmt::format("o{}", i));
    for (int c = 0; c < 3; ++c) {
      // With updating at 1, component 0 is Ticking and 1 and 2 are Idle, which makes 1,000 Update
      // overrides in the scene; at 3 there are 3,000, at 0 none.
      if (c < updating)
        o->AddComponent<Ticking>();
      else
        o->AddComponent<Idle>();
    }
  }
  // One step before the timed loop keeps work done only on the first frame out of the measurement.
  engine.Step(1.0f / 60.0f);
  for (auto _ : state) engine.Step(1.0f / 60.0f);
  state.SetLabel(fmt::format("1000 objects x 3 components, {} with Update", updating));
}
BENCHMARK(FrameOverObjects)->Arg(0)->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond);

// The root and 49 children make the fifty objects; only the children carry a Piece. Item0 links to
// the root by "/" and each later item to the one before it, so Item5 names "/Item4" and building
// the prefab includes links between objects.
std::string FiftyObjectPrefab() {
  nlohmann::json root = {{"name", "Level"}, {"children", nlohmann::json::array()}};
  for (int i = 0; i < 49; ++i) {
    root["children"].push_back({{"name", fmt::format("Item{}", i)},
                                {"position", {i * 0.5, i * -0.25, 0}},
                                {"rotation", i * 3},
                                {"components",
                                 {{{"type", "Piece"},
                                   {"speed", i * 1.5},
                                   {"count", i},
                                   {"label", fmt::format("piece number {}", i)},
                                   {"offset", {1, 2, 3}},
                                   {"link", i == 0 ? nlohmann::json("/") : nlohmann::json(fmt::format("/Item{}", i - 1))}}}}});
  }
  return root.dump(2);
}

// The baseline for the two benchmarks below: no engine and no objects. The parsed document is a
// temporary, so freeing it is timed along with the parsing.
void ParsePrefabJsonOnly(benchmark::State& state) {
  std::string text = FiftyObjectPrefab();
  for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text));
  state.SetLabel(fmt::format("{} bytes", text.size()));
}
BENCHMARK(ParsePrefabJsonOnly)->Unit(benchmark::kMicrosecond);

// Instantiating from the cached, parsed prefab, as the game does for each level.
void InstantiateFiftyObjectPrefab(benchmark::State& state) {
  Engine engine(Quiet());
  engine.Components().Register<Piece>();
  nlohmann::json doc = nlohmann::json::parse(FiftyObjectPrefab());
  // Only the building is timed. Each copy is destroyed and flushed while the clock is paused, so
  // teardown is not counted and copies do not pile up in the scene from one iteration to the next.
  for (auto _ : state) {
    GameObject* o = engine.GetResources().InstantiateJson(doc, "bench.json");
    state.PauseTiming();
    engine.GetScene().Destroy(o);
    engine.GetScene().FlushDestroyed();
    state.ResumeTiming();
  }
}
BENCHMARK(InstantiateFiftyObjectPrefab)->Unit(benchmark::kMicrosecond);

// Parsing the text and instantiating, as a first load does.
void ParseAndInstantiateFiftyObjectPrefab(benchmark::State& state) {
  Engine engine(Quiet());
  engine.Components().Register<Piece>();
  std::string text = FiftyObjectPrefab();
  for (auto _ : state) {
    // The parse sits inside the timed call, unlike in the benchmark above, where one document
    // parsed beforehand serves every iteration.
    GameObject* o = engine.GetResources().InstantiateJson(nlohmann::json::parse(text), "bench.json");
    state.PauseTiming();
    engine.GetScene().Destroy(o);
    engine.GetScene().FlushDestroyed();
    state.ResumeTiming();
  }
}
BENCHMARK(ParseAndInstantiateFiftyObjectPrefab)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace yoink
