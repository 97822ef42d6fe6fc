// Layout groups: grid positions for the three-column level grid, its content
// height, alignment and corners, rows and columns, and when layout runs again.

#include "engine/ui/layout_group.h"
#include "engine/ui/scroll_rect.h"
#include "tests/engine/ui/ui_test_util.h"

namespace yoink {
namespace {

struct UiLayout : uitest::UiFixture {
  // A content panel anchored to the canvas top, 1080 wide, with `n` children.
  GridLayoutGroup* MakeGrid(int n) {
    content = Rect(canvasObj, "Content", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 300});
    auto* grid = content->Object().AddComponent<GridLayoutGroup>();
    grid->cellSize = {300, 200};
    grid->spacing = {30, 40};
    grid->padding = {15, 15, 50, 50};
    grid->constraint = GridConstraint::FixedColumnCount;
    grid->constraintCount = 3;
    for (int i = 0; i < n; ++i) children.push_back(Rect(&content->Object(), "Cell", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1, 1}));
    return grid;
  }
  // Top-left corner of child i, relative to the content's top-left, y down.
  glm::vec2 TopLeft(size_t i) const {
    auto c = children[i]->WorldCorners();
    auto p = content->WorldCorners();
    return {c[1].x - p[1].x, p[1].y - c[1].y};
  }
  RectTransform* content = nullptr;
  std::vector<RectTransform*> children;
};

TEST_F(UiLayout, GridOfThreeColumnsRowByRow) {
  MakeGrid(8);
  Frames(1);
  const glm::vec2 want[] = {{15, 50}, {345, 50}, {675, 50}, {15, 290}, {345, 290}, {675, 290}, {15, 530}, {345, 530}};
  for (size_t i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(TopLeft(i).x, want[i].x, 1e-3);
    EXPECT_NEAR(TopLeft(i).y, want[i].y, 1e-3);
    EXPECT_EQ(children[i]->Rect().size, glm::vec2(300, 200));
  }
}

TEST_F(UiLayout, GridCornersAxesAndAlignment) {
  struct Case {
    const char* name;
    GridCorner corner;
    GridAxis axis;
    TextAnchor align;
    glm::vec2 first, second;  // top-left corners of children 0 and 1
  };
  // Room inside the padding is 1050 wide; three cells take 960, leaving 90.
  const Case cases[] = {
      {"upper left", GridCorner::UpperLeft, GridAxis::Horizontal, TextAnchor::UpperLeft, {15, 50}, {345, 50}},
      {"upper right", GridCorner::UpperRight, GridAxis::Horizontal, TextAnchor::UpperLeft, {675, 50}, {345, 50}},
      {"centred block", GridCorner::UpperLeft, GridAxis::Horizontal, TextAnchor::UpperCenter, {60, 50}, {390, 50}},
      {"right-aligned block", GridCorner::UpperLeft, GridAxis::Horizontal, TextAnchor::UpperRight, {105, 50}, {435, 50}},
      {"lower left, two rows", GridCorner::LowerLeft, GridAxis::Horizontal, TextAnchor::UpperLeft, {15, 290}, {345, 290}},
      {"column by column", GridCorner::UpperLeft, GridAxis::Vertical, TextAnchor::UpperLeft, {15, 50}, {15, 290}},
  };
  GridLayoutGroup* grid = MakeGrid(6);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    grid->startCorner = c.corner;
    grid->startAxis = c.axis;
    grid->childAlignment = c.align;
    grid->SetDirty();
    Frames(1);
    EXPECT_NEAR(TopLeft(0).x, c.first.x, 1e-3);
    EXPECT_NEAR(TopLeft(0).y, c.first.y, 1e-3);
    EXPECT_NEAR(TopLeft(1).x, c.second.x, 1e-3);
    EXPECT_NEAR(TopLeft(1).y, c.second.y, 1e-3);
  }
}

TEST_F(UiLayout, FitterGrowsTheContentWithItsRows) {
  MakeGrid(780)->SetDirty();
  content->Object().AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
  Frames(1);
  // 260 rows of 200 with 259 gaps of 40, plus 50 above and below.
  EXPECT_FLOAT_EQ(content->Rect().size.y, 100 + 260 * 200 + 259 * 40);
  EXPECT_NEAR(TopLeft(779).y, 50 + 259 * 240, 1e-2);
  // Inactive children leave the layout; the content shrinks with them.
  for (size_t i = 0; i < 3; ++i) children[i]->Object().SetActive(false);
  Frames(1);
  EXPECT_FLOAT_EQ(content->Rect().size.y, 100 + 259 * 200 + 258 * 40);
  EXPECT_NEAR(TopLeft(3).y, 50, 1e-3);
}

TEST_F(UiLayout, MovingTheContentDoesNotLayItOutAgain) {
  GridLayoutGroup* grid = MakeGrid(30);
  Frames(1);
  EXPECT_FALSE(grid->NeedsLayout());
  content->SetAnchoredPosition({0, 500});  // a scroll step
  EXPECT_FALSE(grid->NeedsLayout());
  Frames(1);
  EXPECT_NEAR(TopLeft(4).y, 290, 1e-3);  // cells ride along
  // Resizing, or a new child, does.
  content->SetSizeDelta({-100, 300});
  EXPECT_TRUE(grid->NeedsLayout());
  Frames(1);
  Rect(&content->Object(), "Late", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1, 1});
  EXPECT_TRUE(grid->NeedsLayout());
}

TEST_F(UiLayout, ForceRebuildPlacesChildrenAtOnce) {
  MakeGrid(5);
  Frames(1);
  children[4]->GetTransform().SetAsFirstSibling();  // reordering is not seen by itself
  LayoutRebuilder::ForceRebuild(*content);
  EXPECT_NEAR(TopLeft(4).x, 15, 1e-3);
  EXPECT_NEAR(TopLeft(0).x, 345, 1e-3);
}

TEST_F(UiLayout, VerticalAndHorizontalGroupsStackChildren) {
  RectTransform* list = Rect(canvasObj, "List", {0, 1}, {0, 1}, {0, 1}, {0, 0}, {600, 1000});
  auto* v = list->Object().AddComponent<VerticalLayoutGroup>();
  v->spacing = 10;
  v->padding = {20, 20, 30, 0};
  v->childForceExpandWidth = true;
  RectTransform* a = Rect(&list->Object(), "A", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 80});
  RectTransform* b = Rect(&list->Object(), "B", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 120});
  Frames(1);
  auto top = list->WorldCorners()[1];
  EXPECT_FLOAT_EQ(top.y - a->WorldCorners()[1].y, 30);
  EXPECT_FLOAT_EQ(top.y - b->WorldCorners()[1].y, 30 + 80 + 10);
  EXPECT_FLOAT_EQ(b->Rect().size.x, 560);  // stretched across, inside the padding
  EXPECT_EQ(v->PreferredSize(), glm::vec2(600, 30 + 80 + 10 + 120));

  RectTransform* row = Rect(canvasObj, "Row", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {1000, 100});
  auto* h = row->Object().AddComponent<HorizontalLayoutGroup>();
  h->spacing = 5;
  h->childAlignment = TextAnchor::MiddleRight;
  RectTransform* c = Rect(&row->Object(), "C", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50});
  RectTransform* d = Rect(&row->Object(), "D", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 50});
  Frames(1);
  EXPECT_FLOAT_EQ(d->WorldCorners()[2].x, 1000);  // the block ends at the right edge
  EXPECT_FLOAT_EQ(c->WorldCorners()[2].x, 1000 - 200 - 5);
  EXPECT_FLOAT_EQ(c->WorldCorners()[0].y, 25);  // centred vertically
}

}  // namespace
}  // namespace yoink
