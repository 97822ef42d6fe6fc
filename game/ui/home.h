#pragma once
// Home: the main menu: Play, the level grid, the shop, the daily reward, and a
// fold-out settings group with the music and sound switches and the version. It
// also puts up the holiday decoration when the remote switch asks for it.
//
// The settings group folds and unfolds over 0.5 s; a press during that time only
// refreshes the version text. Closing the screen folds it at once.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/sprite.h"

#include <vector>

namespace yoink {

class Button;
class Image;
class Text;

class Home : public Component {
  YOINK_COMPONENT(Home)
 public:
  static void Describe(TypeBuilder<Home>& t);

  // The settings buttons; each carries TweenAnimations "In" (fold) and "Out" (unfold).
  std::vector<Ref<GameObject>> listSettingButton;
  Ref<Image> musicImage;
  Sprite musicEnableSprite;
  Sprite musicDisableSprite;
  Ref<Image> soundImage;
  Sprite soundEnableSprite;
  Sprite soundDisableSprite;
  Ref<GameObject> playBtn;
  Ref<GameObject> playBtnWithImage;
  Ref<Button> shopButton;
  Ref<Button> dailyRewardButton;
  Ref<GameObject> checkGamesButton;
  Ref<GameObject> background;
  Ref<GameObject> moon;
  std::vector<Ref<GameObject>> bats;
  Sprite shopBtn;
  Sprite settingsBtn;
  Sprite musicBtn;
  Sprite soundBtn;
  Ref<Image> settingsImage;
  Ref<Text> versionText;
  Ref<Text> nbDaysText;
  Ref<Button> MAXBtn;
  bool settingGroupShowing = false;
  bool isPlaySettingAnim = false;

  void OnOpen();
  void OnClose();

  // ---- buttons
  void OnClickPlay();
  void OnClickBtnPlay() { OnClickPlay(); }
  void OnClickSelectLevel();
  void OnClickShop();
  void OnClickDailyReward();
  // Open the more-games and privacy popups (settings group).
  void OnClickMoreGames();
  void OnClickPrivacy();
  void OnSettingButtonClick();
  void OnMusicButtonClick();
  void OnSoundButtonClick();
  void ShowMAXDebugger();

  void ReplaceBtnWithImageBtn();
  void UpdateMusicState();
  void UpdateSoundState();
  void DisplayDailyRewardBtn();
  void EnableHalloweenTheme();
  void ZoomInSetting();   // fold
  void ZoomOutSetting();  // unfold
  void ResetZoomSetting();

  void OnDestroy() override;

 private:
  void ClearAnimLater();
  void PlaySettingTweens(const char* id);
  bool waitingForConfig_ = false;
};

}  // namespace yoink
