// Renders every screen and popup on the phone, tall-phone and tablet shapes to
// <build>/look/screens/ so the layout can be checked by eye; each picture is
// drawn once, when it is taken. Each must be more than a blank fill and show its
// main buttons inside the picture, drawn and uncovered, and the screens load with
// no sprite, animation or reference error.

#include "engine/anim/skeleton_animation.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "game/ui/bonus_progression_bar.h"
#include "game/ui/loading_ads_popup.h"
#include "game/ui/loading_screen.h"
#include "tests/game/ui/screen_probes.h"
#include "tests/game/ui/screens_fixture.h"

#include <initializer_list>

namespace yoink::testing {
namespace {

struct Shape {
  const char* name;
  int w, h;
};

class ScreensLook : public ScreensFixture, public ::testing::WithParamInterface<Shape> {
 protected:
  bool WithRenderer() const override { return true; }
  bool DrawEveryFrame() const override { return false; }
  int Width() const override { return GetParam().w; }
  int Height() const override { return GetParam().h; }

  // Runs the screen `seconds` on, takes its picture and probes it: more than a
  // blank fill, each of `widgets` showing.
  void Capture(const char* screen, float seconds, std::initializer_list<const GameObject*> widgets) {
    Seconds(seconds);
    const std::string file = (LookDir("screens") / (std::string(GetParam().name) + "_" + screen + ".png")).string();
    ASSERT_EQ(host_->Screenshot(file), "") << file;
    ScreenProbes probe(*engine_, *host_->GetRenderer());
    EXPECT_TRUE(probe.NotBlank()) << screen;
    for (const GameObject* w : widgets) EXPECT_TRUE(probe.Shows(w)) << screen;
  }
  static const GameObject* Of(const Component* c) { return c ? &c->Object() : nullptr; }

  // No sprite failed to draw, no skeleton clip or reference failed to resolve.
  void ExpectNoContentErrors() {
    for (const char* what : {"sprite", "anim:", "reference"}) {
      EXPECT_FALSE(capture_->Contains(LogLevel::Error, what)) << what;
      EXPECT_FALSE(capture_->Contains(LogLevel::Warning, what)) << what;
    }
  }
};

TEST_P(ScreensLook, EveryScreenToPng) {
  Progress(12, 14);
  SectionSettings::SetDailyVIPRewardClaimed(true);
  home_->OnOpen();
  Capture("home", 1.2f, {home_->playBtnWithImage.Get(), Of(home_->shopButton.Get()), Of(home_->settingsImage.Get())});
  home_->OnClose();

  grid_->OnOpen(false);
  Capture("list_level", 1.2f, {Of(grid_->scrollRect.Get())});
  grid_->OnClose();

  // The grid with the dark page: locked below level 6, its tutorial, the dark page.
  Progress(3, 3);
  darkGrid_->OnOpen(false);
  Capture("dark_grid_locked", 1.2f, {Of(darkGrid_->classicScrollRect.Get())});
  darkGrid_->OnClose();
  Progress(12, 14);
  darkGrid_->OnOpen(false);
  Capture("dark_grid_tutorial", 2.2f, {darkGrid_->darkBtnTuto.Get()});
  darkGrid_->OpenDarkLevelPanel();
  Capture("dark_grid_dark", 1.2f, {Of(darkGrid_->darkScrollRect.Get())});
  darkGrid_->OnClose();

  hud_->OnOpen();
  hud_->levelName->SetText("LEVEL 12");
  hud_->bonusProgressionBar->EnableBar();
  hud_->bonusProgressionBar->UpdateBar(1);
  Capture("game_play", 1.2f,
          {Of(hud_->btnBack.Get()), Of(hud_->bonusProgressionBar.Get()), Of(hud_->btnHintWithImage.Get()), Of(hud_->btnSkipWithImage.Get())});
  hud_->OnClose();

  win_->OnOpen();
  Capture("win_popup", 1.2f, {Of(win_->buttonNext.Get()), Of(win_->tittleText.Get())});
  win_->OnClose();

  lose_->OnOpen();
  Capture("lose_popup", 1.2f, {Of(lose_->buttonNext.Get()), Of(lose_->tittleText.Get())});
  lose_->OnClose();

  ExpectNoContentErrors();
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
  Capture("lose_popup_oops", 2.0f, {Of(lose_->buttonNext.Get()), Of(lose_->oopsSkeleton.Get())});

  services_->Mediation().SetMode(AdsMode::Never);
  Frames(1);
  lose_->OnClickNextLevel();
  Capture("loading_ads_wait", 0.7f, {popup->Loadding.Get()});
  Capture("loading_ads_no_video", 4.5f, {popup->Novideo.Get()});
  popup->OnClose();
  lose_->OnClose();
  Seconds(0.5f);

  home_->OnOpen();
  res.Instantiate("Prefabs/UI/LoadingScreen", canvas);
  Capture("loading_screen_fading", 0.45f, {home_->playBtnWithImage.Get()});

  ExpectNoContentErrors();
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreensLook,
                         ::testing::Values(Shape{"phone", 1080, 1920}, Shape{"tall", 1080, 2340}, Shape{"tablet", 1536, 2048}),
                         [](const ::testing::TestParamInfo<Shape>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace yoink::testing
