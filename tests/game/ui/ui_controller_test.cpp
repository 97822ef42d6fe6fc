/*
 * Boots the game flow with a screen controller in the scene and checks what it does to the
 * screens, the saved progress and the HUD layout. Both fixtures put their objects in through
 * AddToScene when Boot runs, so what a test wants changed there must be set beforehand. The
 * screens are bare components on empty objects, not the real prefabs, so only visibility, colour
 * and position are looked at. Timed effects are followed by running the engine for a number of
 * seconds and then reading the state.
 */
#include "tests/game/flow/flow_fixture.h"

#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "game/ui/game_play.h"
#include "game/ui/home.h"
#include "game/ui/list_level.h"
#include "game/ui/ui_controller.h"

namespace yoink::testing {
namespace {

class UIControllerTest : public FlowFixture {
 protected:
  void AddToScene(Scene& scene, GameObject& root) override {
    auto screen = [&](const char* name) {
      GameObject* o = scene.CreateObject(name, &root);
      // Screens start hidden, so one that is showing later was opened by the controller and not
      // left on by the setup.
      o->SetActive(false);
      return o;
    };
    ui_ = root.AddComponent<UIController>();
    ui_->home = Ref<Home>(screen("Home")->AddComponent<Home>());
    ui_->listLevel = Ref<ListLevel>(screen("ListLevel")->AddComponent<ListLevel>());
    ui_->gamePlay = Ref<GamePlay>(screen("GamePlay")->AddComponent<GamePlay>());
    ui_->panelPopup = Ref<Image>(screen("Panel")->AddComponent<Image>());
    ui_->fadeScreen = Ref<Image>(screen("Fade")->AddComponent<Image>());
  }
  // Boots and waits for the first screen (configuration arrives after consent).
  void Launch() {
    Boot();
    Seconds(2.0f);
  }
  // Reads the object's own active flag and ignores its parents; a null screen counts as not shown.
  bool Shown(const Component* screen) const { return screen && screen->Object().ActiveSelf(); }

  UIController* ui_ = nullptr;
};

TEST_F(UIControllerTest, FirstLaunchGoesStraightIntoTheFirstLevelAndTheNextShowsHome) {
  Launch();
  EXPECT_TRUE(capture_->Contains("Init UI Game"));
  EXPECT_EQ(Loaded(), "Level_lv1");
  EXPECT_TRUE(Shown(ui_->gamePlay.Get()));
  EXPECT_FALSE(Shown(ui_->home.Get()));
  EXPECT_EQ(ui_->currentState, UIController::State::Play);
  EXPECT_FALSE(SectionSettings::FirstOpen());
  // The second launch finds the first-open flag already cleared by the first one, which is why it
  // stops at home instead of loading a level. Launch builds a new scene, so ui_ points at a new
  // controller from here on.
  Quit();
  Launch();
  EXPECT_TRUE(Shown(ui_->home.Get()));
  EXPECT_FALSE(game_->currentLevelPrefab) << "no level behind the home screen";
}

TEST_F(UIControllerTest, TheLastLevelOpensTheLevelGridEvenOnAFirstLaunch) {
  Boot([](GameController&) {
    SectionSettings::SetLastLevel(780);
    SectionSettings::SetCurrentLevel(780);
  });
  Seconds(2.0f);
  EXPECT_TRUE(Shown(ui_->listLevel.Get()));
  EXPECT_FALSE(Shown(ui_->home.Get()));
  EXPECT_TRUE(SectionSettings::FirstOpen()) << "the first launch is still to come";
}

// The skip is offered on the win popup, once the level number has moved past the
// level just won: it moves the player ten levels on (the level Next plays),
// never past the last level, and never closes levels already open.
TEST_F(UIControllerTest, SkipLevelsMovesTheLevelNumberTenOnNeverPastTheLast) {
  Launch();
  // In the second case 775 + 10 = 785 is cut to 780, and the highest open level rises with it. In
  // the third, 12 + 10 = 22 is still below 40, so the highest open level stays.
  struct Case { int current, last, wantCurrent, wantLast; } cases[] = {
      {21, 21, 31, 31},     // after winning level 20
      {775, 775, 780, 780}, // lands on the last level
      {12, 40, 22, 40},     // replaying an older level
  };
  for (const Case& c : cases) {
    SectionSettings::SetLastLevel(c.last);
    SectionSettings::SetCurrentLevel(c.current);
    game_->currentLevelID = c.current;
    ui_->SkipLevels();
    EXPECT_EQ(game_->currentLevelID, c.wantCurrent) << "from " << c.current;
    EXPECT_EQ(SectionSettings::CurrentLevel(), c.wantCurrent) << "from " << c.current;
    EXPECT_EQ(SectionSettings::LastLevel(), c.wantLast) << "from " << c.current;
  }
}

TEST_F(UIControllerTest, BackdropFadesToItsAlphaAndOut) {
  Launch();
  Image& panel = *ui_->panelPopup;
  ui_->FadeInPanel();
  EXPECT_TRUE(panel.Object().ActiveSelf());
  EXPECT_FLOAT_EQ(panel.GetColor().a, 0.0f) << "it starts from clear";
  // Half of a quarter-second fade, where about half the final alpha is due; the tolerance absorbs
  // the frame step. The next 0.2 s brings the total to 0.325 s, past the end, so the alpha can be
  // compared exactly.
  Seconds(0.125f);
  EXPECT_NEAR(panel.GetColor().a, UIController::kPanelAlpha / 2, 0.05f);
  Seconds(0.2f);
  EXPECT_FLOAT_EQ(panel.GetColor().a, UIController::kPanelAlpha);
  ui_->FadeOutPanel();
  Seconds(0.3f);
  EXPECT_FALSE(panel.Object().ActiveSelf());
}

TEST_F(UIControllerTest, ScreenSwitchHappensAtFullCover) {
  Launch();
  Image& fade = *ui_->fadeScreen;
  // Both start at -1, a value the checks below reject, so a callback that never runs fails the
  // test.
  float coverAtSwitch = -1;
  double switchedAt = -1;
  const double start = engine_->GetTime().time;
  ui_->StartFadeScreen(Callback<>([&] {
    coverAtSwitch = fade.GetColor().a;
    switchedAt = engine_->GetTime().time - start;
  }));
  EXPECT_TRUE(fade.Object().ActiveSelf());
  Seconds(1.2f);
  EXPECT_NEAR(switchedAt, 0.5, 2.0 / 60.0);
  EXPECT_FLOAT_EQ(coverAtSwitch, 1.0f);
  EXPECT_FALSE(fade.Object().ActiveSelf()) << "the fade screen goes once it has cleared";
}

}  // namespace
}  // namespace yoink::testing

namespace yoink::testing {
namespace {

// The HUD's hint and skip holders and the canvas scaler follow the screen shape.
class ScreenShapeTest : public FlowFixture {
 protected:
  void AddToScene(Scene& scene, GameObject& root) override {
    GameObject* cam = scene.CreateObject("Main Camera", &root);
    cam->SetTag("MainCamera");
    Camera* camera = cam->AddComponent<Camera>();
    // Only the ratio matters: 0.46 gives a viewport 460 wide and 1000 high.
    camera->SetViewport(Rect{0, 0, aspect_ * 1000.0f, 1000.0f});
    UIController* ui = root.AddComponent<UIController>();
    for (Ref<GameObject>* holder : {&ui->hintObjAnimated, &ui->skipObjAnimated, &ui->hintObj, &ui->skipObj}) {
      GameObject* o = scene.CreateObject("Holder", &root);
      o->GetTransform().SetLocalPosition({10, 100, 5});
      *holder = Ref<GameObject>(o);
      holders_.push_back(o);
    }
    GameObject* canvas = scene.CreateObject("Canvas", &root);
    scaler_ = canvas->AddComponent<CanvasScaler>();
    scaler_->SetMatchWidthOrHeight(0.5f);
    game_->canvasScaler = Ref<CanvasScaler>(scaler_);
  }
  float aspect_ = 0.5625f;
  std::vector<GameObject*> holders_;
  CanvasScaler* scaler_ = nullptr;
};

TEST_F(ScreenShapeTest, TallScreensLiftTheButtonsAndMatchWidthWideOnesMatchHeight) {
  struct Case { float aspect; float match; float y; } cases[] = {
      {1080.0f / 1920.0f, 0.5f, 100.0f},  // 0.5625 rounds to 0.56: nothing changes
      {0.46f, 0.0f, 100.0f + 135.0f},     // (1 - 0.46) x 250
      {0.75f, 1.0f, 100.0f},
  };
  for (const Case& c : cases) {
    // Must come before Boot, since AddToScene sizes the camera's viewport from it. The holders are
    // cleared for the same reason: Boot adds four new ones, and those of the previous round belong
    // to a scene already stopped.
    aspect_ = c.aspect;
    holders_.clear();
    Boot();
    EXPECT_FLOAT_EQ(scaler_->MatchWidthOrHeight(), c.match) << c.aspect;
    for (GameObject* h : holders_) {
      EXPECT_NEAR(h->GetTransform().LocalPosition().y, c.y, 1e-3) << c.aspect;
    }
    Stop();
  }
}

}  // namespace
}  // namespace yoink::testing
