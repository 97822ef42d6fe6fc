#include "game/ui/ui_controller.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/type_info.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/ads/bridge.h"
#include "game/audio/sound_manager.h"
#include "game/flow/game_config.h"
#include "game/flow/game_controller.h"
#include "game/flow/section_settings.h"
#include "game/publisher_sdk/orvel_sdk.h"
#include "game/ui/game_play.h"
#include "game/ui/home.h"
#include "game/ui/list_level.h"
#include "game/ui/list_level_with_dark_mode.h"
#include "game/ui/loading_ads_popup.h"
#include "game/ui/lose_popup.h"
#include "game/ui/win_popup.h"

#include <algorithm>

namespace yoink {

namespace {

constexpr float kScreenFadeSeconds = 0.5f;
constexpr float kPanelFadeSeconds = 0.25f;
constexpr float kPanelFadeForLoadingSeconds = 0.1f;
constexpr int kSkippedLevels = 10;

void SetAlpha(Image& image, float alpha) {
  Color c = image.GetColor();
  c.a = alpha;
  image.SetColor(c);
}

}  // namespace

UIController* UIController::instance = nullptr;

void UIController::Describe(TypeBuilder<UIController>& t) {
  t.Field("currentState", &UIController::currentState)
      .Field("home", &UIController::home)
      .Field("listLevel", &UIController::listLevel)
      .Field("listLevelWithDarkMode", &UIController::listLevelWithDarkMode)
      .Field("loadingAdsPopup", &UIController::loadingAdsPopup)
      .Field("gamePlay", &UIController::gamePlay)
      .Field("shopWithTheme", &UIController::shopWithTheme)
      .Field("shop", &UIController::shop)
      .Field("winPopup", &UIController::winPopup)
      .Field("losePopup", &UIController::losePopup)
      .Field("dailyRewardPopup", &UIController::dailyRewardPopup)
      .Field("checkGamesPopup", &UIController::checkGamesPopup)
      .Field("skipLevelsPopup", &UIController::skipLevelsPopup)
      .Field("unlockMoreLvlPopup", &UIController::unlockMoreLvlPopup)
      .Field("privacyPolicyPopup", &UIController::privacyPolicyPopup)
      .Field("dailyVipRewardPopup", &UIController::dailyVipRewardPopup)
      .Field("hintObjAnimated", &UIController::hintObjAnimated)
      .Field("skipObjAnimated", &UIController::skipObjAnimated)
      .Field("hintObj", &UIController::hintObj)
      .Field("skipObj", &UIController::skipObj)
      .Field("panelPopup", &UIController::panelPopup)
      .Field("whiteBottomImage", &UIController::whiteBottomImage)
      .Field("fadeScreen", &UIController::fadeScreen)
      .Field("impact", &UIController::impact)
      .Field("crossAdsHome", &UIController::crossAdsHome)
      .Field("crossAdsWinPopup", &UIController::crossAdsWinPopup)
      .Field("crossAdsLosePopup", &UIController::crossAdsLosePopup)
      .Method("InitGame", &UIController::InitGame)
      .Method("FadeInPanel", &UIController::FadeInPanel)
      .Method("FadeInPanelForLoading", &UIController::FadeInPanelForLoading)
      .Method("FadeOutPanel", &UIController::FadeOutPanel)
      .Method("ShowWhiteImage", &UIController::ShowWhiteImage)
      .Method("HideWhiteImage", &UIController::HideWhiteImage)
      .Method("ChangeWhiteImageSizeForIphoneX", &UIController::ChangeWhiteImageSizeForIphoneX)
      .Method("ShowListLevel", &UIController::ShowListLevel)
      .Method("OpenDarkLevelGrid", &UIController::OpenDarkLevelGrid)
      .Method("DisplayCrossPromo", &UIController::DisplayCrossPromo)
      .Method("HideCrossPromo", &UIController::HideCrossPromo)
      .Method("ShowCheckGamesPopup", &UIController::ShowCheckGamesPopup)
      .Method("ShowUnlockMoreLvlPopup", &UIController::ShowUnlockMoreLvlPopup)
      .Method("ShowSkipLevelsPopup", &UIController::ShowSkipLevelsPopup)
      .Method("ShowPrivacyPolicyPopup", &UIController::ShowPrivacyPolicyPopup)
      .Method("SkipLevels", &UIController::SkipLevels);
}

void UIController::Awake() {
  // The first controller stays; a later one leaves it in place.
  if (!instance) instance = this;
  GetEngine().GetTime().targetFrameRate = 60;
  if (instance != this) return;
  // The bridge forwards these screen operations to us.
  if (Bridge* bridge = Bridge::instance(GetScene())) {
    bridge->onMoreGame += Callback<>::Member(this, &UIController::ShowCheckGamesPopup);
    bridge->onShowPrivacyPolicyPopup += Callback<>::Member(this, &UIController::ShowPrivacyPolicyPopup);
    bridge->onSkipLevels += Callback<>::Member(this, &UIController::SkipLevels);
  }
}

void UIController::OnDestroy() {
  if (instance != this) return;
  if (Bridge* bridge = Bridge::instance()) {
    bridge->onMoreGame -= Callback<>::Member(this, &UIController::ShowCheckGamesPopup);
    bridge->onShowPrivacyPolicyPopup -= Callback<>::Member(this, &UIController::ShowPrivacyPolicyPopup);
    bridge->onSkipLevels -= Callback<>::Member(this, &UIController::SkipLevels);
  }
  if (waitingForConsent_) OrvelUserConsent::GDPRCallbacks().OnInitialized -= Callback<bool>::Member(this, &UIController::InitGame);
  instance = nullptr;
}

void UIController::Start() {
  Log& log = GetEngine().GetLog();
  if (!GameConfig::inst) {
    log.Info("UIController: GameConfig is null");
    return;
  }
  if (GameConfig::inst->isInitialized) {
    InitGame(false);
    return;
  }
  log.Info("UIController: GameConfig not initialized, waiting for it");
  // The consent step may be over already (a player who answered on an earlier
  // launch): its one-shot notice has then gone by and would never reach us.
  if (OrvelUserConsent::GDPRCallbacks().OnInitialized.HasFired()) {
    InitGame(false);
    return;
  }
  waitingForConsent_ = true;
  OrvelUserConsent::GDPRCallbacks().OnInitialized += Callback<bool>::Member(this, &UIController::InitGame);
}

void UIController::InitGame(bool) {
  waitingForConsent_ = false;
  GetEngine().GetLog().Info("Init UI Game");
  GameController* game = GameController::instance;
  SoundManager* sound = SoundManager::instance;
  const std::vector<std::string>* music = nullptr;
  const int current = game ? game->currentLevelID : SectionSettings::CurrentLevel();

  if (SectionSettings::FirstOpen() && current != SectionSettings::TotalLevel()) {
    SectionSettings::SetFirstOpen(false);
    if (home) home->OnClose();
    if (game) game->LoadLevel(SectionSettings::CurrentLevel(), true);
    // A level that failed to load has already sent the player to the level grid.
    if (gamePlay && (!game || game->currentLevelPrefab)) gamePlay->OnOpen();
    if (sound) music = &sound->listMusicGamePlay;
  } else if (current == SectionSettings::TotalLevel()) {
    if (home) home->OnClose();
    if (listLevel) listLevel->OnOpen(false);
    if (sound) music = &sound->listMusicSelectLevel;
  } else {
    if (home) home->OnOpen();
    if (sound) music = &sound->listMusicMainMenu;
  }
  if (sound && music) sound->PlayBackgroundSound(*music);
}

// ---------------------------------------------------------------- screen fade

void UIController::StartFadeScreen(Callback<> callback) {
  if (!fadeScreen) {
    // No fade image in this scene: switch at once rather than never.
    callback();
    return;
  }
  fadeScreen->Object().SetActive(true);
  GetEngine().Tweens().KillTarget(fadeScreen.Get());
  GetEngine()
      .Tweens()
      .Fade(fadeScreen.Get(), 1.0f, kScreenFadeSeconds)
      .SetEase(Ease::InBack)
      .OnComplete([this, callback] {
        EndFadeScreen();
        callback();
      });
}

void UIController::EndFadeScreen() {
  if (!fadeScreen) return;
  Ref<Image> fade = fadeScreen;
  GetEngine()
      .Tweens()
      .Fade(fadeScreen.Get(), 0.0f, kScreenFadeSeconds)
      .SetEase(Ease::OutBack)
      .OnComplete([fade] {
        if (fade) fade->Object().SetActive(false);
      });
}

// ---------------------------------------------------------------- popup backdrop

void UIController::FadeInPanel() {
  if (!panelPopup) return;
  panelPopup->Object().SetActive(true);
  StopRoutine(panelFade_);
  panelFade_ = StartRoutine(FadeIn(panelPopup, kPanelFadeSeconds, {}));
}

void UIController::FadeInPanelForLoading() {
  if (!panelPopup) return;
  panelPopup->Object().SetActive(true);
  StopRoutine(panelFade_);
  panelFade_ = StartRoutine(FadeIn(panelPopup, kPanelFadeForLoadingSeconds, {}));
}

void UIController::FadeOutPanel() {
  if (!panelPopup) return;
  Ref<Image> panel = panelPopup;
  StopRoutine(panelFade_);
  panelFade_ = StartRoutine(FadeOut(panelPopup, kPanelFadeSeconds, Callback<>([panel] {
    if (panel) panel->Object().SetActive(false);
  })));
}

Routine UIController::FadeIn(Ref<Image> image, float time, Callback<> callback) {
  float elapsed = 0.0f;
  while (elapsed < time) {
    if (!image) co_return;
    SetAlpha(*image, std::clamp(elapsed / time, 0.0f, 1.0f) * kPanelAlpha);
    elapsed += GetEngine().GetTime().deltaTime;
    co_await WaitFrame{};
  }
  if (image) SetAlpha(*image, kPanelAlpha);
  callback();
}

Routine UIController::FadeOut(Ref<Image> image, float time, Callback<> onComplete) {
  if (!image) co_return;
  const float start = image->GetColor().a;
  float t = 0.0f;
  while (t < 1.0f) {
    if (!image) co_return;
    SetAlpha(*image, start + (0.0f - start) * std::clamp(t, 0.0f, 1.0f));
    co_await WaitFrame{};
    t += time > 0 ? GetEngine().GetTime().deltaTime / time : 1.0f;
  }
  onComplete();
}

// ---------------------------------------------------------------- bottom band

void UIController::ShowWhiteImage() {
  if (whiteBottomImage) whiteBottomImage->Object().SetActive(true);
}

void UIController::HideWhiteImage() {
  if (whiteBottomImage) whiteBottomImage->Object().SetActive(false);
}

void UIController::ChangeWhiteImageSizeForIphoneX(float bottomSize) {
  if (!whiteBottomImage) return;
  glm::vec2 size = whiteBottomImage->SizeDelta();
  whiteBottomImage->SetSizeDelta({size.x, bottomSize});
}

// ---------------------------------------------------------------- navigation

void UIController::ShowListLevel() {
  StartFadeScreen(Callback<>([this] {
    if (home) home->OnClose();
    if (listLevel) listLevel->OnOpen(false);
  }));
}

void UIController::OpenLevelGrid(bool scrollToLast) {
  if (SectionSettings::DarkModeEnabled() && listLevelWithDarkMode) listLevelWithDarkMode->OnOpen(scrollToLast);
  else if (listLevel) listLevel->OnOpen(scrollToLast);
}

void UIController::CloseLevelGrids() {
  if (listLevel) listLevel->OnClose();
  if (listLevelWithDarkMode) listLevelWithDarkMode->OnClose();
}

void UIController::OpenDarkLevelGrid() {
  if (!listLevelWithDarkMode) {
    GetEngine().GetLog().Warning("UIController: no grid with a dark page in this scene");
    return;
  }
  StartFadeScreen(Callback<>([this] {
    if (listLevel) listLevel->OnClose();
    if (listLevelWithDarkMode) listLevelWithDarkMode->OnOpen(false);
  }));
}

void UIController::DisplayCrossPromo() { OrvelCrosspromo::Play(); }
void UIController::HideCrossPromo() { OrvelCrosspromo::Close(); }

namespace {

// Calls the first argument-less method `name` of the object's components; false
// when none has it. The small popups are of several types, all with OnOpen and OnClose.
bool CallByName(GameObject& obj, std::string_view name) {
  for (const auto& c : obj.Components()) {
    const MethodInfo* m = c->Type().FindMethod(name);
    if (!m || m->takesArgument) continue;
    m->call(*c, {});
    return true;
  }
  return false;
}

void OpenPopup(const Ref<GameObject>& popup, std::string_view type, Engine& engine) {
  if (!popup) {
    engine.GetLog().Warning("UIController: no {} in this scene", type);
    return;
  }
  if (!CallByName(*popup, "OnOpen")) popup->SetActive(true);
}

}  // namespace

void UIController::ShowCheckGamesPopup() { OpenPopup(checkGamesPopup, "check-games popup", GetEngine()); }
void UIController::ShowUnlockMoreLvlPopup() { OpenPopup(unlockMoreLvlPopup, "unlock-more popup", GetEngine()); }
void UIController::ShowSkipLevelsPopup() { OpenPopup(skipLevelsPopup, "skip-levels popup", GetEngine()); }
void UIController::ShowPrivacyPolicyPopup() { OpenPopup(privacyPolicyPopup, "privacy popup", GetEngine()); }

void UIController::SkipLevels() {
  // Offered on the win popup, where the level number has already moved on past
  // the level just won: the skip moves it ten further, never past the last level.
  // In the dark series (a skip the publisher asks for) the level number is a
  // dark one: the classic progress moves on from the saved classic level.
  GameController* game = GameController::instance;
  const bool dark = SectionSettings::DarkModeEnabled();
  const int base = game && !dark ? game->currentLevelID : SectionSettings::CurrentLevel();
  const int target = std::clamp(base + kSkippedLevels, 0, SectionSettings::TotalLevel());
  SectionSettings::SetCurrentLevel(target);
  // Skipping from an older level never closes levels already open.
  SectionSettings::SetLastLevel(std::max(SectionSettings::LastLevel(), target));
  if (game && !dark) {
    game->currentLevelID = target;
    // Landing on the last level, which is still to be played: Next plays it.
    if (target == SectionSettings::TotalLevel()) game->playBeforeLastLevel = true;
  }
  if (listLevel)
    for (int id = target - kSkippedLevels; id <= target; ++id) listLevel->UpdateCurrentLevel(id);
  if (skipLevelsPopup && !CallByName(*skipLevelsPopup, "OnClose")) skipLevelsPopup->SetActive(false);
  if (winPopup) winPopup->OnClickNextLevel();
}

}  // namespace yoink
