// Renders the video wait (waiting and no-video views), the lose popup with its
// oops character popped in, and the launch cover half faded, to build/look/screens/,
// and checks they load with no sprite or animation error.

#include "game/ui/loading_ads_popup.h"
#include "game/ui/loading_screen.h"
#include "tests/game/ui/screens_fixture.h"

#include <filesystem>

namespace yoink::testing {
namespace {

// One screen size to render at. The name ends up in both the test name and the picture's file
// name, so it must be unique and hold only letters, digits or underscores.
struct LookShape {
  const char* name;
  int w, h;
};

class LoadingPopupsLook : public ScreensFixture, public ::testing::WithParamInterface<LookShape> {
 protected:
  bool WithRenderer() const override { return true; }
  int Width() const override { return GetParam().w; }
  int Height() const override { return GetParam().h; }

  // Runs the game on for `seconds` before the picture, so waits add up from one capture to the
  // next. An empty string from Screenshot means success; otherwise the text is the failure shown.
  void Capture(const char* screen, float seconds) {
    Seconds(seconds);
    std::filesystem::path dir = std::filesystem::path(YOINK_FIXTURES_DIR) / ".." / ".." / "build" / "look" / "screens";
    std::filesystem::create_directories(dir);
    const std::string file = (dir / (std::string(GetParam().name) + "_" + screen + ".png")).string();
    EXPECT_EQ(host_->Screenshot(file), "") << file;
  }
};

TEST_P(LoadingPopupsLook, WaitNoVideoOopsAndCoverToPng) {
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
  lose_->loadingAdsPopup = popup;
  Progress(12, 12);

  lose_->OnOpen();
  // Two seconds also outlast the first second, in which the next button ignores presses.
  Capture("lose_popup_oops", 2.0f);

  services_->Mediation().SetMode(AdsMode::Never);
  Frames(1);
  lose_->OnClickNextLevel();
  Capture("loading_ads_wait", 0.7f);
  // Checks run at 0, 1, 2, 3 and 4 seconds; 0.7 + 4.5 = 5.2 is past the fifth.
  Capture("loading_ads_no_video", 4.5f);
  popup->OnClose();
  lose_->OnClose();
  // Outlasts the popup's quarter-second close delay, so it is gone before the home screen is
  // pictured.
  Seconds(0.5f);

  home_->OnOpen();
  res.Instantiate("Prefabs/UI/LoadingScreen", canvas);
  // The fade lasts one second, so 0.45 catches the cover part way.
  Capture("loading_screen_fading", 0.45f);

  // No pixels are compared; these log checks cover the whole run.
  EXPECT_FALSE(capture_->Contains(LogLevel::Error, "sprite"));
  EXPECT_FALSE(capture_->Contains(LogLevel::Warning, "sprite"));
  EXPECT_FALSE(capture_->Contains(LogLevel::Error, "anim:"));
  EXPECT_FALSE(capture_->Contains(LogLevel::Warning, "anim:"));
}

INSTANTIATE_TEST_SUITE_P(Shapes, LoadingPopupsLook,
                         ::testing::Values(LookShape{"phone", 1080, 1920}, LookShape{"tall", 1080, 2340},
                                           LookShape{"tablet", 1536, 2048}),
                         [](const ::testing::TestParamInfo<LookShape>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace yoink::testing
