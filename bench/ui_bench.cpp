// UI costs of the level grid: building 780 cells (each an image, a label and a
// button) under a three-column grid in a scroll view and laying them out, and
// one frame of scrolling it (the content moves; nothing is laid out again).

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace yoink {
namespace {

EngineOptions Quiet() {
  EngineOptions o;
  o.logToStderr = false;
  return o;
}

struct Grid {
  std::unique_ptr<Engine> engine = std::make_unique<Engine>(Quiet());
  UiSystem* ui = &InstallUi(*engine);
  ScrollRect* scroll = nullptr;
  RectTransform* content = nullptr;

  Grid() {
    Scene& s = engine->GetScene();
    GameObject* canvas = CreateUiObject(s, "Canvas", nullptr);
    canvas->AddComponent<CanvasScaler>();
    canvas->AddComponent<Canvas>();
    GameObject* view = CreateUiObject(s, "Scroll View", canvas);
    auto* vrt = view->GetComponent<RectTransform>();
    vrt->SetAnchors({0, 0}, {1, 1});
    vrt->SetSizeDelta({0, -400});
    scroll = view->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    GameObject* viewport = CreateUiObject(s, "Viewport", view);
    viewport->GetComponent<RectTransform>()->SetAnchors({0, 0}, {1, 1});
    viewport->GetComponent<RectTransform>()->SetSizeDelta({0, 0});
    GameObject* c = CreateUiObject(s, "Content", viewport);
    content = c->GetComponent<RectTransform>();
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, 0});
    auto* grid = c->AddComponent<GridLayoutGroup>();
    grid->cellSize = {300, 300};
    grid->spacing = {40, 40};
    grid->constraint = GridConstraint::FixedColumnCount;
    grid->constraintCount = 3;
    grid->childAlignment = TextAnchor::UpperCenter;
    c->AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
    scroll->viewport = viewport->GetComponent<RectTransform>();
    scroll->content = content;
  }

  void AddCells(int n) {
    Scene& s = engine->GetScene();
    for (int i = 1; i <= n; ++i) {
      GameObject* cell = CreateUiObject(s, "ItemLevel", &content->Object());
      cell->AddComponent<Image>();
      cell->AddComponent<Button>();
      GameObject* label = CreateUiObject(s, "idText", cell);
      auto* lrt = label->GetComponent<RectTransform>();
      lrt->SetAnchors({0, 0}, {1, 1});
      lrt->SetSizeDelta({0, 0});
      auto* text = label->AddComponent<Text>();
      text->SetText(std::to_string(i));
      text->SetAlignment(TextAnchor::MiddleCenter);
      text->SetRaycastTarget(false);
    }
  }
};

void BM_UiBuildLevelGrid780(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto g = std::make_unique<Grid>();
    state.ResumeTiming();
    g->AddCells(780);
    LayoutRebuilder::ForceRebuild(*g->content);
    benchmark::DoNotOptimize(g->content->Rect());
    state.PauseTiming();
    g.reset();
    state.ResumeTiming();
  }
  state.SetLabel("780 cells: image + text + button, laid out");
}
BENCHMARK(BM_UiBuildLevelGrid780)->Unit(benchmark::kMillisecond);

void BM_UiScrollFrameLayout(benchmark::State& state) {
  Grid g;
  g.AddCells(780);
  g.engine->Step(1.0f / 60.0f);
  float y = 0;
  for (auto _ : state) {
    y = y > 20000 ? 0 : y + 37;
    g.content->SetAnchoredPosition({0, y});  // what a drag does each frame
    g.scroll->LateUpdate();                  // inertia, bounds and the value-changed check
    g.ui->UpdateLayout();                    // the frame pass before drawing
  }
  state.SetLabel("780 cells, content moved by one drag step");
}
BENCHMARK(BM_UiScrollFrameLayout)->Unit(benchmark::kMicrosecond);

// The draw list of that grid with every cell active (the game culls most of them).
void BM_UiCollectDrawItems780(benchmark::State& state) {
  Grid g;
  g.AddCells(780);
  g.engine->Step(1.0f / 60.0f);
  std::vector<UiDrawItem> items;
  for (auto _ : state) {
    g.ui->CollectDrawItems(items);
    benchmark::DoNotOptimize(items.data());
  }
  state.counters["drawn"] = static_cast<double>(items.size());
}
BENCHMARK(BM_UiCollectDrawItems780)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace yoink
