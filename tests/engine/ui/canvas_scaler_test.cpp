// The canvas scaler on the three screen shapes the game meets: the reference
// phone, a tall phone and a tablet, matching width, height, or half and half.

#include "tests/engine/ui/ui_test_util.h"

#include <cmath>

namespace yoink {
namespace {

struct ScalerCase {
  glm::vec2 screen;
  float match;
  float wantScale;
};

const ScalerCase kScalerCases[] = {
    {{1080, 1920}, 0.0f, 1.0f},
    {{1080, 1920}, 1.0f, 1.0f},
    {{1080, 1920}, 0.5f, 1.0f},
    {{1080, 2340}, 0.0f, 1.0f},                            // the tall phone shows more canvas height
    {{1080, 2340}, 1.0f, 2340.0f / 1920.0f},               // ... or more width
    {{1080, 2340}, 0.5f, std::sqrt(2340.0f / 1920.0f)},   // halfway in log space
    {{1536, 2048}, 0.0f, 1536.0f / 1080.0f},
    {{1536, 2048}, 1.0f, 2048.0f / 1920.0f},
    {{1536, 2048}, 0.5f, std::sqrt(1536.0f / 1080.0f * 2048.0f / 1920.0f)},
};

TEST(UiCanvasScaler, ScaleFactorCanvasSizeCornerButtonAndStretchedPanel) {
  for (const ScalerCase& c : kScalerCases) {
    SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " match " << c.match);
    uitest::UiWorld f(c.screen, c.match);
    EXPECT_NEAR(f.scaler->ScaleFactor(), c.wantScale, 1e-4);
    EXPECT_NEAR(f.canvas->Size().x, c.screen.x / c.wantScale, 1e-2);
    EXPECT_NEAR(f.canvas->Size().y, c.screen.y / c.wantScale, 1e-2);

    // A 200x100 button 20 units in from the top-right corner stays in that corner.
    RectTransform* button = f.Rect(f.canvasObj, "Close", {1, 1}, {1, 1}, {1, 1}, {-20, -20}, {200, 100});
    // A panel stretched over the whole canvas fills the screen.
    RectTransform* panel = f.Rect(f.canvasObj, "Backdrop", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    f.Frames(1);
    auto b = button->WorldCorners();
    EXPECT_NEAR(b[2].x, c.screen.x - 20 * c.wantScale, 1e-2);
    EXPECT_NEAR(b[2].y, c.screen.y - 20 * c.wantScale, 1e-2);
    EXPECT_NEAR(b[2].x - b[0].x, 200 * c.wantScale, 1e-2);
    auto p = panel->WorldCorners();
    EXPECT_NEAR(p[0].x, 0, 1e-2);
    EXPECT_NEAR(p[0].y, 0, 1e-2);
    EXPECT_NEAR(p[2].x, c.screen.x, 1e-2);
    EXPECT_NEAR(p[2].y, c.screen.y, 1e-2);
  }
}

TEST(UiCanvasScaler, ChangingTheMatchOrTheScreenRefitsAtTheNextPass) {
  uitest::UiWorld f({1080, 2340}, 0.0f);
  RectTransform* button = f.Rect(f.canvasObj, "Close", {1, 1}, {1, 1}, {1, 1}, {-20, -20}, {200, 100});
  f.scaler->SetMatchWidthOrHeight(1.0f);  // as the game controller does on a tall screen
  f.Frames(1);
  EXPECT_NEAR(f.canvas->Size().y, 1920, 1e-2);
  EXPECT_NEAR(button->WorldCorners()[2].y, 2340 - 20 * 2340.0f / 1920.0f, 1e-2);

  f.ui.SetScreenSize({1536, 2048});
  f.Frames(1);
  EXPECT_NEAR(f.canvas->Size().y, 1920, 1e-2);
  EXPECT_NEAR(button->WorldCorners()[2].x, 1536 - 20 * 2048.0f / 1920.0f, 1e-2);
}

TEST(UiCanvasScaler, ConstantPixelSizeUsesItsOwnFactor) {
  uitest::UiWorld f({1080, 1920});
  f.scaler->uiScaleMode = CanvasScaleMode::ConstantPixelSize;
  f.scaler->scaleFactor = 2.0f;
  f.Frames(1);
  EXPECT_NEAR(f.canvas->Size().x, 540, 1e-3);
}

}  // namespace
}  // namespace yoink
