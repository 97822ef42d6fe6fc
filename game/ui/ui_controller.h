#pragma once
// UIController: the one long-lived owner of every screen and popup. It holds the
// screen state the in-level buttons test, opens the first screen once remote
// configuration (or the consent step) is ready, runs the full-screen fade that
// hides every screen switch, and dims the background behind popups.
//
// One instance, UIController::instance: the first to wake stays, a second one
// leaves it in place. Screens switch inside the fade's callback, at full cover.

#include "engine/core/callback.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/field_codec.h"

namespace yoink {

class Home;
class ListLevel;
class ListLevelWithDarkMode;
class LoadingAdsPopup;
class GamePlay;
class WinPopup;
class LosePopup;
class Image;
class RectTransform;

class UIController : public Component {
  YOINK_COMPONENT(UIController)
 public:
  enum class State : int32_t { None = 0, Play = 1 };

  static void Describe(TypeBuilder<UIController>& t);

  static UIController* instance;

  State currentState = State::None;
  Ref<Home> home;
  Ref<ListLevel> listLevel;
  // The grid with the dark page, opened from the classic grid's moon button.
  Ref<ListLevelWithDarkMode> listLevelWithDarkMode;
  Ref<GamePlay> gamePlay;
  Ref<GameObject> shopWithTheme;
  Ref<GameObject> shop;
  Ref<WinPopup> winPopup;
  Ref<LosePopup> losePopup;
  Ref<GameObject> dailyRewardPopup;
  Ref<GameObject> checkGamesPopup;
  Ref<GameObject> skipLevelsPopup;
  Ref<GameObject> unlockMoreLvlPopup;
  Ref<GameObject> privacyPolicyPopup;
  Ref<GameObject> dailyVipRewardPopup;
  // The wait shown when a rewarded video is asked for before one has loaded.
  Ref<LoadingAdsPopup> loadingAdsPopup;
  Ref<GameObject> hintObjAnimated;
  Ref<GameObject> skipObjAnimated;
  Ref<GameObject> hintObj;
  Ref<GameObject> skipObj;
  Ref<Image> panelPopup;
  Ref<RectTransform> whiteBottomImage;
  Ref<Image> fadeScreen;
  Ref<GameObject> impact;
  Ref<RectTransform> crossAdsHome;
  Ref<RectTransform> crossAdsWinPopup;
  Ref<RectTransform> crossAdsLosePopup;

  // The popup backdrop's alpha once faded in.
  static constexpr float kPanelAlpha = 190.0f / 255.0f;

  void InitGame(bool status);
  void StartFadeScreen(Callback<> callback);
  void EndFadeScreen();
  void FadeInPanel();
  void FadeInPanelForLoading();
  void FadeOutPanel();
  Routine FadeIn(Ref<Image> image, float time, Callback<> callback);
  Routine FadeOut(Ref<Image> image, float time, Callback<> onComplete);
  void ShowWhiteImage();
  void HideWhiteImage();
  void ChangeWhiteImageSizeForIphoneX(float bottomSize);
  void ShowListLevel();
  // Opens the grid a player returns to: the one with the dark page while a dark
  // level is being played (when the scene has it), the classic grid otherwise.
  void OpenLevelGrid(bool scrollToLast);
  void CloseLevelGrids();
  // From the classic grid's moon button: through the fade, to the grid with the dark page.
  void OpenDarkLevelGrid();
  void DisplayCrossPromo();
  void HideCrossPromo();
  void ShowCheckGamesPopup();
  void ShowUnlockMoreLvlPopup();
  void ShowSkipLevelsPopup();
  void ShowPrivacyPolicyPopup();
  void SkipLevels();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  RoutineHandle panelFade_;
  bool waitingForConsent_ = false;
};

}  // namespace yoink

YOINK_ENUM(yoink::UIController::State, "None", "Play");
