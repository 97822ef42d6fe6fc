/*
 * Drives the main menu. Opening it leaves dark mode, brings the switches and optional buttons up
 * to date and starts the menu music; closing it folds the settings group and hides the screen.
 * Leaving for a level or the grid happens inside a fade's callback, which holds a Ref to this
 * screen and stops if it is gone. The music and sound state comes from SoundManager when there is
 * one and from SectionSettings otherwise, and a press updates the saved setting either way. Two
 * flags, shown and animating, decide whether a settings press folds, unfolds or does neither.
 */
#include "game/ui/home.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/tween/tween_animation.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ads/bridge.h"
#include "game/audio/sound_manager.h"
#include "game/flow/game_config.h"
#include "game/flow/game_controller.h"
#include "game/flow/section_settings.h"
#include "game/flow/task_util.h"
#include "game/publisher_sdk/orvel_sdk.h"
#include "game/ui/game_play.h"
#include "game/ui/list_level.h"
#include "game/ui/screen_links.h"
#include "game/ui/ui_controller.h"

namespace yoink {

namespace {

using screens::UseDailyReward;
// Null when the controller or its link is missing, so callers test the result before use.
GamePlay* Hud() { return UIController::instance ? UIController::instance->gamePlay.Get() : nullptr; }
ListLevel* Grid() { return UIController::instance ? UIController::instance->listLevel.Get() : nullptr; }

}  // namespace

void Home::Describe(TypeBuilder<Home>& t) {
  t.Field("listSettingButton", &Home::listSettingButton)
      .Field("musicImage", &Home::musicImage)
      .Field("musicEnableSprite", &Home::musicEnableSprite)
      .Field("musicDisableSprite", &Home::musicDisableSprite)
      .Field("soundImage", &Home::soundImage)
      .Field("soundEnableSprite", &Home::soundEnableSprite)
      .Field("soundDisableSprite", &Home::soundDisableSprite)
      .Field("playBtn", &Home::playBtn)
      .Field("playBtnWithImage", &Home::playBtnWithImage)
      .Field("shopButton", &Home::shopButton)
      .Field("dailyRewardButton", &Home::dailyRewardButton)
      .Field("checkGamesButton", &Home::checkGamesButton)
      .Field("background", &Home::background)
      .Field("moon", &Home::moon)
      .Field("bats", &Home::bats)
      .Field("shopBtn", &Home::shopBtn)
      .Field("settingsBtn", &Home::settingsBtn)
      .Field("musicBtn", &Home::musicBtn)
      .Field("soundBtn", &Home::soundBtn)
      .Field("settingsImage", &Home::settingsImage)
      .Field("versionText", &Home::versionText)
      .Field("nbDaysText", &Home::nbDaysText)
      .Field("MAXBtn", &Home::MAXBtn)
      .Field("settingGroupShowing", &Home::settingGroupShowing)
      .Field("isPlaySettingAnim", &Home::isPlaySettingAnim)
      .Method("OnOpen", &Home::OnOpen)
      .Method("OnClose", &Home::OnClose)
      .Method("OnClickPlay", &Home::OnClickPlay)
      .Method("OnClickBtnPlay", &Home::OnClickBtnPlay)
      .Method("OnClickSelectLevel", &Home::OnClickSelectLevel)
      .Method("OnClickShop", &Home::OnClickShop)
      .Method("OnClickDailyReward", &Home::OnClickDailyReward)
      .Method("OnClickMoreGames", &Home::OnClickMoreGames)
      .Method("OnClickPrivacy", &Home::OnClickPrivacy)
      .Method("OnSettingButtonClick", &Home::OnSettingButtonClick)
      .Method("OnMusicButtonClick", &Home::OnMusicButtonClick)
      .Method("OnSoundButtonClick", &Home::OnSoundButtonClick)
      .Method("ShowMAXDebugger", &Home::ShowMAXDebugger)
      .Method("ReplaceBtnWithImageBtn", &Home::ReplaceBtnWithImageBtn)
      .Method("DisplayDailyRewardBtn", &Home::DisplayDailyRewardBtn)
      .Method("EnableHalloweenTheme", &Home::EnableHalloweenTheme);
}

void Home::OnOpen() {
  Object().SetActive(true);
  // The home screen is outside the dark series: PLAY plays the classic level.
  if (GameController::instance) GameController::instance->LeaveDarkMode();
  if (UIController::instance) UIController::instance->DisplayCrossPromo();
  // Reported once per installation.
  if (SectionSettings::GetBool(SectionSettings::Key::isFirstTime, true)) {
    // An unset key reads as true, the default passed above, so storing false is what keeps the
    // next opening from reporting again.
    SectionSettings::SetBool(SectionSettings::Key::isFirstTime, false);
    OrvelAnalytics::NewDesignEvent("Main_menu_reached", 0);
  }
  UpdateSoundState();
  UpdateMusicState();
  // A ready config swaps the play button now, one still loading swaps it through a listener, and
  // with no config the button stays as it is. waitingForConfig_ keeps a second opening from adding
  // the listener twice.
  if (GameConfig::inst && GameConfig::inst->isInitialized) {
    ReplaceBtnWithImageBtn();
  } else if (GameConfig::inst && !waitingForConfig_) {
    waitingForConfig_ = true;
    GameConfig::inst->onInitialized += Callback<>::Member(this, &Home::ReplaceBtnWithImageBtn);
  }
  EnableHalloweenTheme();
  DisplayDailyRewardBtn();
  // With the play state off, the HUD's level buttons ignore presses while the menu is up.
  screens::SetPlayState(false);
  screens::PlayMusic(&SoundManager::listMusicMainMenu);
  // Without the cheat setting both are hidden; with it they are left as they stand.
  if (!SectionSettings::EnableCheat()) {
    if (nbDaysText) nbDaysText->Object().SetActive(false);
    if (MAXBtn) MAXBtn->Object().SetActive(false);
  }
}

void Home::OnClose() {
  if (UIController::instance) UIController::instance->HideCrossPromo();
  // Folded without animation, since the whole screen disappears on the next line.
  ResetZoomSetting();
  Object().SetActive(false);
}

void Home::OnDestroy() {
  // The listener was made from this object, so one that is still waiting has to be removed before
  // the object goes away.
  if (waitingForConfig_ && GameConfig::inst) GameConfig::inst->onInitialized -= Callback<>::Member(this, &Home::ReplaceBtnWithImageBtn);
}

// Runs straight from OnOpen or later as the config listener; in both cases the wait is over.
void Home::ReplaceBtnWithImageBtn() {
  waitingForConfig_ = false;
  screens::Show(playBtn, false);
  screens::Show(playBtnWithImage, true);
}

void Home::DisplayDailyRewardBtn() {
  if (dailyRewardButton) dailyRewardButton->Object().SetActive(UseDailyReward());
}

void Home::EnableHalloweenTheme() {
  // The decoration is only ever switched on here; without a config or with the switch off, the
  // objects are not touched.
  if (!GameConfig::inst || !GameConfig::inst->isHalloween) return;
  screens::Show(background, true);
  screens::Show(moon, true);
  for (const Ref<GameObject>& bat : bats) screens::Show(bat, true);
}

// ---- switches

void Home::OnMusicButtonClick() {
  if (SoundManager* sm = SoundManager::instance) {
    // The manager is flipped first and the saved setting then copies what it reports, so both hold
    // the same value. The icon and the background music follow from that new state.
    sm->SetMusicEnable(!sm->MusicEnable());
    SectionSettings::SetMusicEnable(sm->MusicEnable());
    UpdateMusicState();
    sm->UpdateMusicBG();
    return;
  }
  // With no manager the saved setting is flipped alone, and UpdateMusicState falls back to the
  // same setting for the icon.
  SectionSettings::SetMusicEnable(!SectionSettings::MusicEnable());
  UpdateMusicState();
}

void Home::OnSoundButtonClick() {
  // Same scheme as the music switch, but with no background track to refresh.
  if (SoundManager* sm = SoundManager::instance) {
    sm->SetSoundEnable(!sm->SoundEnable());
    SectionSettings::SetSoundEnable(sm->SoundEnable());
  } else {
    SectionSettings::SetSoundEnable(!SectionSettings::SoundEnable());
  }
  UpdateSoundState();
}

void Home::UpdateMusicState() {
  const bool on = SoundManager::instance ? SoundManager::instance->MusicEnable() : SectionSettings::MusicEnable();
  if (musicImage) musicImage->SetSprite(on ? musicEnableSprite : musicDisableSprite);
}

void Home::UpdateSoundState() {
  const bool on = SoundManager::instance ? SoundManager::instance->SoundEnable() : SectionSettings::SoundEnable();
  if (soundImage) soundImage->SetSprite(on ? soundEnableSprite : soundDisableSprite);
}

// ---- settings group

void Home::OnSettingButtonClick() {
  if (versionText) versionText->SetText(YOINK_VERSION);
  // Presses are dropped until the running animation's lock is lifted, so a fold cannot start on
  // top of an unfold.
  if (isPlaySettingAnim) return;
  if (settingGroupShowing) ZoomInSetting();
  else ZoomOutSetting();
}

// Plays the settings buttons' authored tween `id` from where each button is now,
// so a fold that interrupts nothing and an unfold both start at the current size.
void Home::PlaySettingTweens(const char* id) {
  for (const Ref<GameObject>& b : listSettingButton) {
    if (!b) continue;
    // A button carries a fold and an unfold animation side by side, so the id picks one and leaves
    // the other alone.
    for (TweenAnimation* a : b->GetComponents<TweenAnimation>())
      if (a->id == id) {
        a->Kill();
        a->Restart();
      }
  }
}

void Home::ClearAnimLater() {
  // The 0.5 s equals the length of the version text's tween, so the lock opens as that ends. A
  // longer animation needs a longer delay here too.
  TaskUtil::Delay(this, [this] { isPlaySettingAnim = false; }, 0.5f);
}

void Home::ZoomOutSetting() {
  // The flag names the state being moved to, not the one on screen: it is true from the start of
  // the unfold, so the next accepted press folds.
  settingGroupShowing = true;
  isPlaySettingAnim = true;
  PlaySettingTweens("Out");
  if (versionText) GetEngine().Tweens().Scale(&versionText->Object(), 1.0f, 0.5f).SetEase(Ease::OutBack);
  ClearAnimLater();
}

void Home::ZoomInSetting() {
  settingGroupShowing = false;
  isPlaySettingAnim = true;
  PlaySettingTweens("In");
  // Shrinks over the same 0.5 s as the unfold but without OutBack, so there is no overshoot on the
  // way to 0.
  if (versionText) GetEngine().Tweens().Scale(&versionText->Object(), 0.0f, 0.5f);
  ClearAnimLater();
}

// Jumps to the folded state from any point of an animation, and clears both flags so the next
// press after reopening unfolds.
void Home::ResetZoomSetting() {
  settingGroupShowing = false;
  isPlaySettingAnim = false;
  for (const Ref<GameObject>& b : listSettingButton)
    if (b) {
      // Paused before the scale is written, or a running tween would overwrite the 0 on its next
      // step.
      for (TweenAnimation* a : b->GetComponents<TweenAnimation>()) a->Pause();
      b->GetTransform().SetLocalScale(glm::vec3(0.0f));
    }
  // The version line folds with the group, or it would greet the player the next time home opens.
  if (versionText) {
    // This tween is made anew at each fold or unfold, so it is killed outright; the buttons'
    // authored animations are paused and kept for reuse.
    GetEngine().Tweens().KillTarget(&versionText->Object());
    versionText->Object().GetTransform().SetLocalScale(glm::vec3(0.0f));
  }
}

// The settings group's page buttons: the bridge forwards them to the screen controller's popups.
void Home::OnClickMoreGames() {
  if (Bridge* bridge = Bridge::instance(GetScene())) bridge->MoreGame();
}

void Home::OnClickPrivacy() {
  if (Bridge* bridge = Bridge::instance(GetScene())) bridge->ShowPrivacyPolicyPopup();
}

// ---- navigation

void Home::OnClickPlay() {
  Ref<Home> self(this);
  screens::Fade(*this, [self] {
    if (!self) return;
    // Closing first folds the settings and takes down the menu's promotion before the HUD sets up
    // its own screen.
    self->OnClose();
    // The HUD opens before the level loads.
    if (GamePlay* hud = Hud()) hud->OnOpen();
    // On level 8 the HUD has by now started a routine that polls until a current level exists, so
    // loading may follow the opening.
    if (GameController* gc = GameController::instance) gc->LoadLevel(gc->currentLevelID, true);
    screens::PlayMusic(&SoundManager::listMusicGamePlay);
  });
}

void Home::OnClickSelectLevel() {
  Ref<Home> self(this);
  screens::Fade(*this, [self] {
    if (!self) return;
    if (UIController* ui = UIController::instance) {
      // A hint used earlier hides its holder, so both holders are shown again before another level
      // is chosen.
      screens::Show(ui->hintObj, true);
      screens::Show(ui->skipObj, true);
    }
    if (GameConfig::inst && GameConfig::inst->useAnchorPointReward)
      if (GamePlay* hud = Hud()) hud->DisplayAnchorButton();
    if (GameController::instance) GameController::instance->DestroyLevel();
    screens::PlayMusic(&SoundManager::listMusicSelectLevel);
    // Home closes before the grid opens, so the two screens are not up together.
    self->OnClose();
    if (ListLevel* grid = Grid()) grid->OnOpen(false);
  });
}

void Home::OnClickShop() {
  Ref<Home> self(this);
  // The menu closes when OpenShop runs the callback, not at the press itself. The flag is what
  // sets this call apart from the HUD's, which passes false.
  screens::OpenShop(*this, [self] { if (self) self->OnClose(); }, /*fromMainMenu=*/true);
}

void Home::OnClickDailyReward() { screens::OpenDailyReward(*this); }

void Home::ShowMAXDebugger() { GetEngine().GetLog().Info("Home: the ad mediation debugger is not available in this build"); }

}  // namespace yoink
