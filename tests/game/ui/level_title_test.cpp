// The HUD's level title on the backdrops levels have: the black cover of a dark
// level, a night-purple level and a cream one. It must read (light and dark
// pixels side by side, whatever the backdrop) and fit on one line, also for
// the longest titles.

#include "engine/render/renderer.h"
#include "engine/ui/text.h"
#include "tests/game/ui/screens_fixture.h"

#include <algorithm>

namespace yoink::testing {
namespace {

class LevelTitle : public ScreensFixture {
 protected:
  bool WithRenderer() const override { return true; }
  static float Luminance(const Color& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }
};

TEST_F(LevelTitle, ReadsOnEveryBackdropOnOneLine) {
  Scene& scene = engine_->GetScene();
  GameObject* canvas = scene.Find("Canvas");
  ASSERT_NE(canvas, nullptr);
  GameObject* backdrop = CreateUiObject(scene, "Backdrop", canvas);
  backdrop->GetTransform().SetAsFirstSibling();
  backdrop->GetComponent<RectTransform>()->Place({0, 0}, {1, 1}, {0, 0}, {0, 0});
  auto* image = backdrop->AddComponent<Image>();
  hud_->OnOpen();
  Renderer* renderer = engine_->GetSystem<Renderer>();
  ASSERT_NE(renderer, nullptr);
  const Color plum = Color::FromBytes(0x3D, 0x2B, 0x4F);

  struct Backdrop { const char* name; Color color; } backdrops[] = {
      {"dark cover", Color::Black()}, {"night purple", Color::FromBytes(0x4B, 0x3F, 0x72)}, {"cream", Color::FromBytes(0xFF, 0xF6, 0xE5)}};
  for (const Backdrop& b : backdrops)
    for (const char* title : {"LEVEL 7", "LEVEL 780", "BONUS LEVEL"}) {
      image->SetColor(b.color);
      hud_->levelName->SetText(title);
      Frames(2);
      // The title's rectangle in screen pixels (UI world space has y up).
      auto corners = hud_->levelName->Object().GetComponent<RectTransform>()->WorldCorners();
      const int x0 = int(corners[0].x), x1 = int(corners[2].x);
      const int top = 1920 - int(corners[1].y), bottom = 1920 - int(corners[0].y);
      float darkest = 1, lightest = 0;
      int inkTop = 1920, inkBottom = -1;
      // The band around the title and a little above and below it.
      // Lettering is a row that is partly plum: a row plum from end to end is a
      // frame's edge, not a letter.
      for (int y = std::max(0, top - 40); y < std::min(1920, bottom + 40); ++y) {
        int plumPixels = 0, pixels = 0;
        for (int x = x0; x < x1; x += 2, ++pixels) {
          const Color c = renderer->PixelAt(x, y);
          if (y >= top && y < bottom) {
            darkest = std::min(darkest, Luminance(c));
            lightest = std::max(lightest, Luminance(c));
          }
          plumPixels += std::abs(c.r - plum.r) + std::abs(c.g - plum.g) + std::abs(c.b - plum.b) < 0.12f;
        }
        if (plumPixels > 0 && plumPixels < pixels * 7 / 10) {
          inkTop = std::min(inkTop, y);
          inkBottom = std::max(inkBottom, y);
        }
      }
      EXPECT_GT(lightest - darkest, 0.6f) << title << " on " << b.name;
      ASSERT_GE(inkBottom, inkTop) << title << " on " << b.name << ": no lettering found";
      EXPECT_LT(inkBottom - inkTop, 110) << title << " on " << b.name << ": more than one line";
    }
}

}  // namespace
}  // namespace yoink::testing
