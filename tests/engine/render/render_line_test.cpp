// Strokes: line renderers and the arm blend as one shape, so semi-transparent
// lines show no darker overlaps; widths, colours and the material colour.

#include "engine/render/arm_mesh_renderer.h"
#include "engine/render/line_renderer.h"
#include "tests/engine/render/render_test_util.h"

#include <algorithm>

namespace yoink {
namespace {

using render_test::Headless;
using render_test::kCream;
using render_test::Near;
using render_test::Over;

// The smallest red value in a screen rectangle: the darkest a blue stroke over cream got.
float MinRed(const Headless& h, int x0, int y0, int x1, int y1) {
  float m = 1;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) m = std::min(m, h.Pixel(x, y).r);
  return m;
}

TEST(RenderLine, SemiTransparentJointsAndOverlapsAreNotDarker) {
  Headless h;
  LineRenderer* line = h.engine.GetScene().CreateObject("Line")->AddComponent<LineRenderer>();
  const Color half{0, 0, 1, 0.5f};
  line->SetColors(half, half);
  line->SetWidth(0.6f, 0.6f);
  // A zigzag that doubles back on itself: joints and a long overlap.
  line->SetPositions({{-3, 0, 0}, {3, 0, 0}, {-3, 0.2f, 0}, {0, 3, 0}, {0, -3, 0}});
  h.Frame();
  const Color expected = Over(half, kCream);
  EXPECT_TRUE(Near(h.PixelAtWorld({3, 0.1f}), expected));     // the sharp joint
  EXPECT_TRUE(Near(h.PixelAtWorld({0, 0.1f}), expected));     // where four passes cross
  EXPECT_TRUE(Near(h.PixelAtWorld({-1.5f, 0.1f}), expected)); // the doubled-back stretch
  EXPECT_TRUE(Near(h.PixelAtWorld({0, 2}), expected));
  // Nowhere in the stroke is darker than one layer of it.
  EXPECT_GE(MinRed(h, 200, 600, 880, 1320), expected.r - 2.6f / 255.0f);
}

TEST(RenderLine, WidthColourAndSpace) {
  Headless h;
  GameObject* o = h.engine.GetScene().CreateObject("Line");
  o->GetTransform().SetPosition({0, 2, 0});
  LineRenderer* line = o->AddComponent<LineRenderer>();
  line->useWorldSpace = false;  // points follow the object: drawn 2 units up
  line->SetPositions({{-4, 0, 0}, {4, 0, 0}});
  line->SetWidth(0.2f, 1.0f);
  line->SetColors(Color::FromBytes(255, 0, 0), Color::FromBytes(0, 0, 255));
  h.Frame();
  EXPECT_TRUE(Near(h.PixelAtWorld({-3.9f, 2}), Color::FromBytes(252, 0, 3)));
  EXPECT_TRUE(Near(h.PixelAtWorld({3.9f, 2}), Color::FromBytes(3, 0, 252)));
  EXPECT_TRUE(Near(h.PixelAtWorld({-3.5f, 2.2f}), kCream));  // the thin end is 0.25 wide there
  EXPECT_FALSE(Near(h.PixelAtWorld({3.5f, 2.4f}), kCream));  // the thick end is 0.95 wide there
  EXPECT_TRUE(Near(h.PixelAtWorld({0, 0}), kCream));

  line->widthMultiplier = 0;  // hides the line
  h.Frame();
  EXPECT_TRUE(Near(h.PixelAtWorld({3.9f, 2}), kCream));
}

TEST(RenderLine, PositionEditing) {
  Headless h;
  LineRenderer* line = h.engine.GetScene().CreateObject("Line")->AddComponent<LineRenderer>();
  line->SetPositionCount(2);
  line->SetPosition(1, {1, 2, 0});
  line->SetPosition(7, {9, 9, 9});  // out of range: ignored
  line->SetPositionCount(3);        // grows with copies of the last point
  EXPECT_EQ(line->PositionCount(), 3);
  EXPECT_EQ(line->GetPosition(2), glm::vec3(1, 2, 0));
  EXPECT_EQ(line->GetPosition(-1), glm::vec3(0));
  line->SetPositionCount(1);
  EXPECT_EQ(line->GetPosition(0), glm::vec3(0));
}

TEST(RenderArm, MaterialColourFillsAnOutlinedStroke) {
  Headless h;
  ArmMeshRenderer* arm = h.engine.GetScene().CreateObject("Arm")->AddComponent<ArmMeshRenderer>();
  arm->width = 0.6f;
  arm->outlineWidth = 0.1f;
  arm->SetPoints({{-2, -2, 0}, {0, 0, 0}, {2, -2, 0}});
  const Color warn{0.8f, 0, 0, 1};
  arm->SetMaterialColor(warn);
  EXPECT_EQ(arm->MaterialColor(), warn);
  h.Frame();
  EXPECT_TRUE(Near(h.PixelAtWorld({0, 0}), warn));
  EXPECT_TRUE(Near(h.PixelAtWorld({0, 0.25f}), arm->outlineColor));  // the outline ring above the elbow
  EXPECT_TRUE(Near(h.PixelAtWorld({0, 0.4f}), kCream));
  EXPECT_TRUE(Near(h.PixelAtWorld({-2, -2}), warn));  // round cap at the root

  static_cast<ColorTarget*>(arm)->SetColor(Color::FromBytes(0, 128, 0));  // tweens fade it this way
  h.Frame();
  EXPECT_TRUE(Near(h.PixelAtWorld({0, 0}), Color::FromBytes(0, 128, 0)));
}

}  // namespace
}  // namespace yoink
