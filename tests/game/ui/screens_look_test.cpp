// Renders every screen and popup on the phone, tall-phone and tablet shapes to
// build/look/screens/ so the layout can be checked by eye, and checks that each
// loads with no sprite, animation or reference error.

#include "engine/ui/text.h"
#include "game/ui/bonus_progression_bar.h"
#include "game/ui/loading_ads_popup.h"
#include "game/ui/loading_screen.h"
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

  void Capture(const char* screen, float seconds = 1.2f) {
    Seconds(seconds);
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

// The video wait (waiting and no-video views), the lose popup with its oops face
// popped in, and the launch cover half faded.
TEST_P(ScreensLook, LoadingPopupsToPng) {
  Scene& scene = engine_->GetScene();
  GameObject* canvas = scene.Find("Canvas");
  ASSERT_NE(canvas, nullptr);
  Resources& res = engine_->GetResources();
  GameObject* panel = CreateUiObject(scene, "PanelPopup", canvas);
  panel->GetComponent<RectTransform>()->Place({0, 0}, {1, 1}, {0, 0}, {0, 0});
  panel->SetActive(false);
  ui_->panelPopup = panel->AddComponent<Image>();
  ui_->panelPopup->SetColor(Color::FromBytes(0x1E, 0x14, 0x28, 0xBE));
  auto* popup = res.Instantiate("Prefabs/UI/LoadingAdsPopup", canvas)->GetComponent<LoadingAdsPopup>();
  ui_->loadingAdsPopup = popup;
  Progress(12, 12);

  lose_->OnOpen();
  Capture("lose_popup_oops", 2.0f);

  services_->Mediation().SetMode(AdsMode::Never);
  Frames(1);
  lose_->OnClickNextLevel();
  Capture("loading_ads_wait", 0.7f);
  Capture("loading_ads_no_video", 4.5f);
  popup->OnClose();
  lose_->OnClose();
  Seconds(0.5f);

  home_->OnOpen();
  res.Instantiate("Prefabs/UI/LoadingScreen", canvas);
  Capture("loading_screen_fading", 0.45f);

  EXPECT_FALSE(capture_->Contains(LogLevel::Error, "sprite"));
  EXPECT_FALSE(capture_->Contains(LogLevel::Warning, "sprite"));
  EXPECT_FALSE(capture_->Contains(LogLevel::Error, "anim:"));
  EXPECT_FALSE(capture_->Contains(LogLevel::Warning, "anim:"));
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreensLook,
                         ::testing::Values(Shape{"phone", 1080, 1920}, Shape{"tall", 1080, 2340}, Shape{"tablet", 1536, 2048}),
                         [](const ::testing::TestParamInfo<Shape>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace yoink::testing
