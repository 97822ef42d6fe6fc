#pragma once
// GamePlay: the in-level HUD: the level title, back, hint, skip and anchor buttons,
// the shop and daily-reward buttons and the bonus progress bar. Its buttons act
// only while the screen state is Play.
//
// Hints and skips are paid with a held free bonus (SectionSettings'
// RemainingHintBonus / RemainingSkipBonus, 1 when held) or else with a rewarded
// video; a video that does not pay out changes nothing. Opening the HUD before
// today's gift box was claimed schedules the gift box once, 1 s later.

#include "engine/core/callback.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

#include <string>

namespace yoink {

class Text;
class Button;
class Image;
class BonusProgressionBar;
class Tutorial;

class GamePlay : public Component {
  YOINK_COMPONENT(GamePlay)
 public:
  static void Describe(TypeBuilder<GamePlay>& t);

  Ref<Text> levelName;
  Ref<Button> btnBack;
  Ref<Button> btnSkipAnimated;
  Ref<Button> btnHintAnimated;
  Ref<Button> btnDailyReward;
  Ref<Button> btnSkipWithImage;
  Ref<Image> skipCounterIcon;
  Ref<GameObject> skipRVIcon;
  Ref<Button> btnHintWithImage;
  Ref<Image> hintCounterIcon;
  Ref<GameObject> hintRVIcon;
  // First child: the anchor button; its first child the clickable part.
  Ref<GameObject> newRewardBtns;
  Ref<GameObject> anchorTutorialObj;
  Ref<GameObject> videoIcon;
  // The tutorial hand that shows where to drop the anchor.
  Ref<Tutorial> anchorTutorial;
  // The dark-mode tutorial panel.
  Ref<GameObject> darkModeTutoPanel;
  Ref<BonusProgressionBar> bonusProgressionBar;
  // Called each time the HUD opens; other components add and remove listeners.
  Callback<> onGameplayUIOpen;
  // Resource path of the anchor to place ("Prefabs/AnchorPoint").
  std::string anchorPointPrefab;
  Ref<GameObject> anchorPointObj;

  void OnOpen();
  void OnClose();

  // ---- buttons
  void OnClickSelectLevel();
  void OnClickSkipLevel();
  void OnClickWatchHintVideo();
  void OnClickAnchorPointReward();
  void OnClickShop();
  void OnClickDailyReward();
  void OpenDarkModeTutorial();
  void CloseDarkModeTutorial();

  // Redraws the hint and skip badges: the counter when a free one is held, the
  // bouncing video badge otherwise.
  void ShowSkipAndHintCounter();
  // Greys (true) or restores (false) the normal colour of the hint and skip buttons.
  void GrayRVButton(bool status);
  void DisplayAnchorButton();
  void ActivateAnchorPoint();
  void DismissAnchorTutorial();
  // Opens the daily gift box over the level. Due while the HUD is not showing its
  // level (closed, closing, or the level ended), the gift is left unclaimed for
  // the next opening of the HUD.
  void OpenVIPRewardPopup();
  // The HUD is open over a level in play, with no screen change under way.
  bool ShowingLevel() const;

  void Start() override;

 private:
  // With no video loaded yet: opens the wait for one (when the scene has it) and
  // runs `retry` again once one is ready. False when the video can be asked now.
  bool WaitForVideoFirst(void (GamePlay::*retry)());
  Routine AnchorTutorialRoutine();
  // The free bonus is used: the counter badge shrinks away, the video badge returns.
  void SwapToVideoBadge(Image* counter, GameObject* video);
  void ShowBadges(int bonus, Image* counter, GameObject* video);
  GameObject* AnchorButton() const;
  GameObject* AnchorClickable() const;
  void SetAnchorClickable(bool on);
};

}  // namespace yoink
