// Renders every screen on the phone, tall-phone and tablet shapes to
// build/look/screens/ so the layout can be checked by eye, and checks that each
// screen loads with no sprite or reference error.

#include "engine/ui/text.h"
#include "game/ui/bonus_progression_bar.h"
#include "tests/game/ui/screens_fixture.h"

#include <filesystem>

namespace yoink::testing {
namespace {

struct Shape {
  const char* name;
  int w, h;
};

class ScreensLook : public ScreensFixture, public ::testing::WithParamInterface<Shape> {
 protected:
  bool WithRenderer() const override { return true; }
  int Width() const override { return GetParam().w; }
  int Height() const override { return GetParam().h; }

  void Capture(const char* screen) {
    Seconds(1.2f);
    std::filesystem::path dir = std::filesystem::path(YOINK_FIXTURES_DIR) / ".." / ".." / "build" / "look" / "screens";
    std::filesystem::create_directories(dir);
    const std::string file = (dir / (std::string(GetParam().name) + "_" + screen + ".png")).string();
    EXPECT_EQ(host_->Screenshot(file), "") << file;
  }
};

TEST_P(ScreensLook, EveryScreenToPng) {
  Progress(12, 14);
  SectionSettings::SetDailyVIPRewardClaimed(true);
  home_->OnOpen();
  Capture("home");
  home_->OnClose();

  grid_->OnOpen(false);
  Capture("list_level");
  grid_->OnClose();

  // The grid with the dark page: locked below level 6, its tutorial, the dark page.
  Progress(3, 3);
  darkGrid_->OnOpen(false);
  Capture("dark_grid_locked");
  darkGrid_->OnClose();
  Progress(12, 14);
  darkGrid_->OnOpen(false);
  Seconds(1.0f);
  Capture("dark_grid_tutorial");
  darkGrid_->OpenDarkLevelPanel();
  Capture("dark_grid_dark");
  darkGrid_->OnClose();

  hud_->OnOpen();
  hud_->levelName->SetText("LEVEL 12");
  hud_->bonusProgressionBar->EnableBar();
  hud_->bonusProgressionBar->UpdateBar(1);
  Capture("game_play");
  hud_->OnClose();

  win_->OnOpen();
  Capture("win_popup");
  win_->OnClose();

  lose_->OnOpen();
  Capture("lose_popup");
  lose_->OnClose();

  EXPECT_FALSE(capture_->Contains(LogLevel::Error, "sprite"));
  EXPECT_FALSE(capture_->Contains(LogLevel::Warning, "sprite"));
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreensLook,
                         ::testing::Values(Shape{"phone", 1080, 1920}, Shape{"tall", 1080, 2340}, Shape{"tablet", 1536, 2048}),
                         [](const ::testing::TestParamInfo<Shape>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace yoink::testing
