// Rectangles from anchors, pivots, anchored positions and size deltas, and how
// the Transform follows them.

#include "engine/ui/layout_group.h"
#include "tests/engine/ui/ui_test_util.h"

#include <cmath>

namespace yoink {
namespace {

using uitest::UiFixture;

struct RectCase {
  const char* name;
  glm::vec2 anchorMin, anchorMax, pivot, pos, size;
  glm::vec2 wantMin, wantMax;  // in the parent's space, relative to its bottom-left corner
};

// The parent is a 1000x500 panel with its bottom-left at (40, 60) in the canvas.
const RectCase kCases[] = {
    {"centred point", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {450, 225}, {550, 275}},
    {"top-right corner, pivot on the corner", {1, 1}, {1, 1}, {1, 1}, {-20, -10}, {200, 100}, {780, 390}, {980, 490}},
    {"bottom-left corner, pivot centred", {0, 0}, {0, 0}, {0.5f, 0.5f}, {100, 50}, {200, 100}, {0, 0}, {200, 100}},
    {"stretched both ways", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0}, {1000, 500}},
    {"stretched, inset 10", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {10, 10}, {990, 490}},
    {"top strip of height 80", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 80}, {0, 420}, {1000, 500}},
    {"left half", {0, 0}, {0.5f, 1}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {500, 500}},
    {"pivot at the left, moved", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0.5f}, {30, 0}, {100, 100}, {530, 200}, {630, 300}},
};

struct UiRectTransform : UiFixture {};

TEST_F(UiRectTransform, RectFromAnchorsPivotPositionAndSize) {
  RectTransform* parent = Rect(canvasObj, "Panel", {0, 0}, {0, 0}, {0, 0}, {40, 60}, {1000, 500});
  for (const RectCase& c : kCases) {
    SCOPED_TRACE(c.name);
    RectTransform* rt = Rect(&parent->Object(), c.name, c.anchorMin, c.anchorMax, c.pivot, c.pos, c.size);
    auto corners = rt->WorldCorners();
    EXPECT_NEAR(corners[0].x, 40 + c.wantMin.x, 1e-3);
    EXPECT_NEAR(corners[0].y, 60 + c.wantMin.y, 1e-3);
    EXPECT_NEAR(corners[2].x, 40 + c.wantMax.x, 1e-3);
    EXPECT_NEAR(corners[2].y, 60 + c.wantMax.y, 1e-3);
    glm::vec2 size = c.wantMax - c.wantMin;
    EXPECT_NEAR(rt->Rect().size.x, size.x, 1e-3);
    EXPECT_NEAR(rt->Rect().min.x, -c.pivot.x * size.x, 1e-3);  // local space has the pivot at the origin
    EXPECT_TRUE(rt->ContainsWorldPoint(glm::vec2(rt->WorldCenter())));
    EXPECT_FALSE(rt->ContainsWorldPoint({40 + c.wantMax.x + 1, 60 + c.wantMax.y + 1}));
  }
}

TEST_F(UiRectTransform, ChildrenFollowWhenTheParentResizes) {
  RectTransform* parent = Rect(canvasObj, "Panel", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {400, 400});
  RectTransform* corner = Rect(&parent->Object(), "Corner", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {50, 50});
  RectTransform* fill = Rect(&parent->Object(), "Fill", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  parent->SetSizeDelta({800, 600});
  ui.UpdateLayout();  // the frame pass moves the children's Transforms without anyone asking
  EXPECT_FLOAT_EQ(corner->GetTransform().Position().x, 800);
  EXPECT_FLOAT_EQ(corner->GetTransform().Position().y, 600);
  EXPECT_FLOAT_EQ(fill->GetTransform().Position().x, 400);
  EXPECT_FLOAT_EQ(fill->Rect().size.y, 600);
}

TEST_F(UiRectTransform, OffsetsAndSizeHelpersKeepAnchors) {
  RectTransform* parent = Rect(canvasObj, "Panel", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {1000, 1000});
  RectTransform* rt = Rect(&parent->Object(), "Inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  rt->SetOffsetMin({10, 20});
  rt->SetOffsetMax({-30, -40});
  EXPECT_EQ(rt->OffsetMin(), glm::vec2(10, 20));
  EXPECT_EQ(rt->OffsetMax(), glm::vec2(-30, -40));
  EXPECT_EQ(rt->Rect().size, glm::vec2(960, 940));
  auto c = rt->WorldCorners();
  EXPECT_FLOAT_EQ(c[0].x, 10);
  EXPECT_FLOAT_EQ(c[2].y, 960);

  rt->SetSizeWithCurrentAnchors(RectAxis::Vertical, 100);
  EXPECT_FLOAT_EQ(rt->Rect().size.y, 100);
  EXPECT_EQ(rt->AnchorMax(), glm::vec2(1, 1));

  rt->SetInsetAndSizeFromParentEdge(RectEdge::Top, 50, 200);
  EXPECT_EQ(rt->AnchorMin().y, 1);
  EXPECT_FLOAT_EQ(rt->WorldCorners()[1].y, 950);  // top edge 50 below the parent's
  EXPECT_FLOAT_EQ(rt->Rect().size.y, 200);
}

TEST_F(UiRectTransform, MovingTheTransformMovesTheRectangle) {
  // A move tween or game code writes the local position: it becomes the anchored position.
  RectTransform* rt = Rect(canvasObj, "Hint", {0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, 100}, {100, 100});
  Transform& t = rt->GetTransform();
  glm::vec3 p = t.LocalPosition();
  t.SetLocalPosition({p.x + 130, p.y + 25, 0});
  EXPECT_EQ(rt->AnchoredPosition(), glm::vec2(130, 125));
  ui.UpdateLayout();
  EXPECT_FLOAT_EQ(t.LocalPosition().x, p.x + 130);  // not snapped back
}

TEST_F(UiRectTransform, ScaleAndRotationComeFromTheTransform) {
  RectTransform* rt = Rect(canvasObj, "Popup", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
  rt->GetTransform().SetLocalScale({0.5f, 0.5f, 1});
  auto c = rt->WorldCorners();
  EXPECT_FLOAT_EQ(c[2].x - c[0].x, 200);
  EXPECT_FLOAT_EQ(c[0].x, 440);
  // Turned a quarter, it stands on its short side: its corners and what it
  // holds turn with it about its centre.
  const glm::vec3 mid = rt->WorldCenter();
  rt->GetTransform().SetLocalEulerAngles({0, 0, 90});
  c = rt->WorldCorners();
  EXPECT_NEAR(std::abs(c[2].x - c[0].x), 100, 1e-3f);
  EXPECT_NEAR(std::abs(c[2].y - c[0].y), 200, 1e-3f);
  EXPECT_NEAR(rt->WorldCenter().x, mid.x, 1e-3f);
  EXPECT_NEAR(rt->WorldCenter().y, mid.y, 1e-3f);
  EXPECT_FALSE(rt->ContainsWorldPoint({mid.x + 90, mid.y}));
  EXPECT_TRUE(rt->ContainsWorldPoint({mid.x, mid.y + 90}));
}

}  // namespace
}  // namespace yoink
