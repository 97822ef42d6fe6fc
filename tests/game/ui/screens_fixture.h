#pragma once
// The game's screens in a real headless engine: a booted game host on a temporary
// profile, the publisher services with ads ready, the long-lived controllers, and
// the screen prefabs of content/Prefabs/UI under one canvas, wired to the screen
// controller the way the main scene wires them. The scene has no fade image, so
// screen switches happen at once.

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/resources/resources.h"
#include "engine/scenario/game_host.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/ads/ads_manager.h"
#include "game/ads/bridge.h"
#include "game/flow/game_config.h"
#include "game/flow/game_controller.h"
#include "game/flow/section_settings.h"
#include "game/game_components.h"
#include "game/publisher_sdk/publisher_services.h"
#include "game/ui/game_play.h"
#include "game/ui/home.h"
#include "game/ui/list_level.h"
#include "game/ui/list_level_with_dark_mode.h"
#include "game/ui/lose_popup.h"
#include "game/ui/ui_controller.h"
#include "game/ui/win_popup.h"
#include "tests/game/publisher_sdk/services_fixture.h"
#include "tests/helpers/game_host_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace yoink::testing {

class ScreensFixture : public GameHostFixture {
 protected:
  ScreensFixture() : GameHostFixture("yoink-screens") {}

  void SetUp() override {
    GameHostFixture::SetUp();
    BootSettings s;
    s.logToStderr = std::getenv("YOINK_TEST_LOG") != nullptr;
    s.withRenderer = WithRenderer();
    s.drawEveryFrame = DrawEveryFrame();
    s.screenWidth = Width();
    s.screenHeight = Height();
    BootGame(s);
    SectionSettings::SetFirstOpen(false);
    PublisherBoot boot;
    boot.adsMode = AdsMode::Ready;
    services_ = &InstallServices(boot);
    services_->AnswerConsent(true);
    BuildScene();
  }

  // Drawing every frame at full size is most of a long test's time: only the
  // tests that take pictures ask for it.
  virtual bool WithRenderer() const { return false; }
  // With a renderer, false draws a frame only when a picture is taken.
  virtual bool DrawEveryFrame() const { return true; }
  virtual int Width() const { return 1080; }
  virtual int Height() const { return 1920; }

  void BuildScene() {
    Scene& scene = engine_->GetScene();
    GameObject* cam = scene.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->GetTransform().SetPosition({0, 0, -10});
    cam->AddComponent<Camera>();

    GameObject* services = scene.CreateObject("Services");
    bridge_ = services->AddComponent<Bridge>();
    ads_ = services->AddComponent<AdsManager>();
    game_ = services->AddComponent<GameController>();
    levelParent_ = scene.CreateObject("LevelParent");
    game_->levelParent = levelParent_;

    GameObject* canvas = CreateUiObject(scene, "Canvas", nullptr);
    canvas->AddComponent<CanvasScaler>();
    canvas->AddComponent<Canvas>();
    Resources& res = engine_->GetResources();
    home_ = res.Instantiate("Prefabs/UI/Home", canvas)->GetComponent<Home>();
    grid_ = res.Instantiate("Prefabs/UI/ListLevel", canvas)->GetComponent<ListLevel>();
    darkGrid_ = res.Instantiate("Prefabs/UI/ListLevelWithDarkMode", canvas)->GetComponent<ListLevelWithDarkMode>();
    hud_ = res.Instantiate("Prefabs/UI/GamePlay", canvas)->GetComponent<GamePlay>();
    win_ = res.Instantiate("Prefabs/UI/WinPopup", canvas)->GetComponent<WinPopup>();
    lose_ = res.Instantiate("Prefabs/UI/LosePopup", canvas)->GetComponent<LosePopup>();

    GameObject* uiObj = scene.CreateObject("UI");
    ui_ = uiObj->AddComponent<UIController>();
    ui_->home = home_;
    ui_->listLevel = grid_;
    ui_->listLevelWithDarkMode = darkGrid_;
    ui_->gamePlay = hud_;
    ui_->winPopup = win_;
    ui_->losePopup = lose_;
    ui_->hintObj = &hud_->btnHintWithImage->Object();
    ui_->skipObj = &hud_->btnSkipWithImage->Object();
    Frames(2);  // the screen controller starts with no configuration holder: it opens nothing
    config_ = services->AddComponent<GameConfig>();
    Frames(1);
  }

  // The dimming backdrop the main scene gives the screen controller for its
  // popups, hidden until a popup fades it in.
  Image* GivePopupBackdrop() {
    GameObject* panel = CreateUiObject(engine_->GetScene(), "PanelPopup", engine_->GetScene().Find("Canvas"));
    ui_->panelPopup = panel->AddComponent<Image>();
    panel->SetActive(false);
    return ui_->panelPopup.Get();
  }

  void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) engine_->Step(1.0f / 60.0f);
  }
  void Seconds(float s) { engine_->Run(s); }

  // The player is at level `current` with `last` the highest open one.
  void Progress(int current, int last) {
    SectionSettings::SetLastLevel(last);
    SectionSettings::SetCurrentLevel(current);
    game_->currentLevelID = current;
  }
  int EventCount(const std::string& name) const {
    int count = 0;
    for (const AnalyticsEvent& e : services_->Analytics().Events()) count += e.name == name;
    return count;
  }
  const AnalyticsEvent* LastEvent(const std::string& name) const {
    const AnalyticsEvent* found = nullptr;
    for (const AnalyticsEvent& e : services_->Analytics().Events())
      if (e.name == name) found = &e;
    return found;
  }
  void FinishVideo() {
    services_->Mediation().FinishHouseAd();
    Frames(2);
  }
  bool Shown(const Component* c) const { return c && c->Object().ActiveInHierarchy(); }

  PublisherServices* services_ = nullptr;
  Bridge* bridge_ = nullptr;
  AdsManager* ads_ = nullptr;
  GameController* game_ = nullptr;
  GameConfig* config_ = nullptr;
  GameObject* levelParent_ = nullptr;
  UIController* ui_ = nullptr;
  Home* home_ = nullptr;
  ListLevel* grid_ = nullptr;
  ListLevelWithDarkMode* darkGrid_ = nullptr;
  GamePlay* hud_ = nullptr;
  WinPopup* win_ = nullptr;
  LosePopup* lose_ = nullptr;
};

}  // namespace yoink::testing
