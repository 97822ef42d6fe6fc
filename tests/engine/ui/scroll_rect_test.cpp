// The scroll view of a long vertical list: dragging, edges, inertia, the
// normalized position and centring a given cell.

#include "engine/ui/layout_group.h"
#include "engine/ui/scroll_rect.h"
#include "tests/engine/ui/ui_test_util.h"

#include <cmath>

namespace yoink {
namespace {

// A 1080x1200 view in the middle of the canvas holding a 1080x6000 content of
// 60 rows of 100 (three cells a row), laid out by a grid.
struct UiScrollRect : uitest::UiFixture {
  UiScrollRect() {
    RectTransform* view = Rect(canvasObj, "Scroll View", {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 1200});
    scroll = view->Object().AddComponent<ScrollRect>();
    viewport = Rect(&view->Object(), "Viewport", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    content = Rect(&viewport->Object(), "Content", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 6000});
    scroll->viewport = viewport;
    scroll->content = content;
    scroll->horizontal = false;
    scroll->movementType = MovementType::Clamped;
    auto* grid = content->Object().AddComponent<GridLayoutGroup>();
    grid->cellSize = {360, 100};
    grid->constraint = GridConstraint::FixedColumnCount;
    grid->constraintCount = 3;
    for (int i = 0; i < 180; ++i) {
      RectTransform* cell = Rect(&content->Object(), "Cell", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10});
      cell->Object().AddComponent<Image>();
      cells.push_back(cell);
    }
    Frames(1);
  }
  float ContentY() const { return content->AnchoredPosition().y; }
  // Presses at `from`, starts the drag 20 units towards `to`, then moves there
  // in `steps` frames. The content follows from where the drag began.
  void Drag(glm::vec2 from, glm::vec2 to, int steps = 4) {
    Press(from);
    glm::vec2 start = from + glm::normalize(to - from) * 20.0f;
    MoveTo(start);
    Frames(1);
    for (int i = 1; i <= steps; ++i) {
      MoveTo(start + (to - start) * (static_cast<float>(i) / static_cast<float>(steps)));
      Frames(1);
    }
  }
  ScrollRect* scroll = nullptr;
  RectTransform* viewport = nullptr;
  RectTransform* content = nullptr;
  std::vector<RectTransform*> cells;
  glm::vec2 mid{540, 960};
};

TEST_F(UiScrollRect, DragMovesTheContentAndClampsAtItsEnds) {
  EXPECT_FLOAT_EQ(scroll->NormalizedPosition().y, 1.0f);  // starts at the top
  scroll->inertia = false;
  Drag(mid, mid + glm::vec2(0, 300));
  EXPECT_NEAR(ContentY(), 280, 1e-3);  // follows the finger from where the drag began
  Release(mid + glm::vec2(0, 300));
  Drag(mid, mid - glm::vec2(0, 900));  // pulling down past the top stops at the top
  EXPECT_NEAR(ContentY(), 0, 1e-3);
  Release(mid);
  Drag(mid, mid + glm::vec2(0, 9000), 8);  // and past the bottom at the bottom
  EXPECT_NEAR(ContentY(), 6000 - 1200, 1e-3);
  EXPECT_NEAR(scroll->NormalizedPosition().y, 0.0f, 1e-4);
}

TEST_F(UiScrollRect, InertiaCarriesOnAndDecays) {
  Drag(mid, mid + glm::vec2(0, 400));
  Release(mid + glm::vec2(0, 400));
  float released = ContentY();
  float v0 = scroll->Velocity().y;
  EXPECT_GT(v0, 1000);
  Frames(30);
  float later = ContentY();
  EXPECT_GT(later, released + 100);        // kept going
  EXPECT_LT(scroll->Velocity().y, v0 * 0.6f);  // slower: 0.135 per second, so ~0.37 after half a second
  Frames(600);
  EXPECT_EQ(scroll->Velocity().y, 0.0f);
  float rest = ContentY();
  Frames(10);
  EXPECT_EQ(ContentY(), rest);
  // A press on a moving list stops it.
  Drag(mid, mid + glm::vec2(0, 400));
  Release(mid + glm::vec2(0, 400));
  Press(mid);
  EXPECT_EQ(scroll->Velocity().y, 0.0f);
  Release(mid);
}

TEST_F(UiScrollRect, ElasticPullsBackAfterOverscroll) {
  scroll->movementType = MovementType::Elastic;
  scroll->inertia = false;
  Drag(mid, mid - glm::vec2(0, 400));
  float stretched = ContentY();
  EXPECT_LT(stretched, 0);
  EXPECT_GT(stretched, -390);  // resists: moves less than the finger
  Release(mid - glm::vec2(0, 400));
  Frames(60);
  EXPECT_NEAR(ContentY(), 0, 1.0);
}

TEST_F(UiScrollRect, NormalizedPositionRoundTripsAndReportsChanges) {
  std::vector<glm::vec2> seen;
  scroll->onValueChanged.AddListener([&](glm::vec2 v) { seen.push_back(v); });
  for (float v : {0.0f, 0.25f, 1.0f, 0.5f}) {
    scroll->SetNormalizedPosition({0, v});
    EXPECT_NEAR(scroll->NormalizedPosition().y, v, 1e-4);
    EXPECT_NEAR(ContentY(), (1 - v) * 4800, 1e-2);
  }
  Frames(1);
  ASSERT_EQ(seen.size(), 1u);  // one report for the frame in which it moved
  EXPECT_NEAR(seen[0].y, 0.5f, 1e-4);
  Frames(2);
  EXPECT_EQ(seen.size(), 1u);  // and none while still
}

TEST_F(UiScrollRect, CenterOnPutsACellInTheMiddleOfTheViewport) {
  float viewCentre = viewport->WorldCenter().y;
  for (int index : {30, 90, 151}) {
    SCOPED_TRACE(index);
    scroll->CenterOn(*cells[static_cast<size_t>(index)]);
    EXPECT_NEAR(cells[static_cast<size_t>(index)]->WorldCenter().y, viewCentre, 0.05);
  }
  // Near the ends the content's edges win: the first row stays at the top.
  scroll->CenterOn(*cells[0]);
  EXPECT_NEAR(scroll->NormalizedPosition().y, 1.0f, 1e-4);
  scroll->CenterOn(*cells[179]);
  EXPECT_NEAR(scroll->NormalizedPosition().y, 0.0f, 1e-4);
}

TEST_F(UiScrollRect, ViewportClipsDrawingAndHits) {
  std::vector<UiDrawItem> items;
  ui.CollectDrawItems(items);
  // Rows below the viewport are not drawn: 12 rows of 3 show in 1200 units.
  EXPECT_EQ(items.size(), 36u);
  for (const UiDrawItem& item : items) {
    ASSERT_TRUE(item.clip.has_value());
    EXPECT_FLOAT_EQ((*item.clip)[0].y, 360);
    EXPECT_FLOAT_EQ((*item.clip)[1].y, 1560);
  }
  // A cell scrolled out of the viewport cannot be hit where it lies.
  glm::vec2 below = Centre(*cells[60]);
  EXPECT_LT(below.y, 360);
  EXPECT_EQ(events.Raycast(below), nullptr);
  EXPECT_NE(events.Raycast(Centre(*cells[3])), nullptr);
}

// A list with room around its cells: a swipe that starts in a gap between two
// cells or in the margin beside the last column scrolls it like one on a cell.
TEST_F(UiScrollRect, ASwipeBetweenCellsOrInTheMarginScrollsToo) {
  auto* grid = content->Object().GetComponent<GridLayoutGroup>();
  grid->cellSize = {300, 80};
  grid->spacing = {30, 20};
  grid->SetDirty();
  Frames(1);
  scroll->inertia = false;
  const glm::vec2 first = Centre(*cells[0]), third = Centre(*cells[2]);
  struct Case { const char* where; glm::vec2 at; } cases[] = {
      {"gap between columns", first + glm::vec2(150 + 15, 0)},
      {"gap between rows", first - glm::vec2(0, 40 + 10)},
      {"right margin", third + glm::vec2(150 + 50, -200)},
  };
  for (const Case& c : cases) {
    scroll->SetNormalizedPosition({0, 1});
    Frames(1);
    ASSERT_EQ(events.Raycast(c.at) ? events.Raycast(c.at)->Object().Name() : std::string("(none)"), "Scroll View")
        << c.where;
    const float before = ContentY();
    Drag(c.at, c.at + glm::vec2(0, 300));
    Release(c.at + glm::vec2(0, 300));
    EXPECT_NEAR(ContentY() - before, 280, 1e-3) << c.where;
  }
}

}  // namespace
}  // namespace yoink
