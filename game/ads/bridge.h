#pragma once
// Bridge: the one facade through which the screens reach rewarded videos,
// analytics, attribution and the store and legal pages. It sends the level
// progression events (with the level attribution milestones), counts paid rewarded
// videos in "NbWatchedRV" (with the rewarded milestones), opens pages, fits the
// cross-promotion widget and forwards the popups the screens own.
//
// Screen hooks: the screen controller is not part of this layer. It connects
// onMoreGame (its check-games popup), onShowPrivacyPolicyPopup (the privacy popup's
// OnOpen) and onSkipLevels (its SkipLevels) when it wakes; until then those calls
// only log that nothing is connected.
//
// One instance (instance()); a second Bridge destroys its object.

#include "engine/core/callback.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

#include <string>

namespace yoink {

class RectTransform;

class Bridge : public Component {
  YOINK_COMPONENT(Bridge)
 public:
  static void Describe(TypeBuilder<Bridge>& t);

  static Bridge* mInstance;
  // The live Bridge; when none has woken yet, the first one in `scene`, remembered.
  static Bridge* instance();
  static Bridge* instance(const Scene& scene);

  Ref<RectTransform> g_container;

  // Screen hooks, connected by the screen controller (see above).
  Callback<> onMoreGame;
  Callback<> onShowPrivacyPolicyPopup;
  Callback<> onSkipLevels;

  // `e` runs once the reward is earned; never for a video that does not pay out.
  void ShowReward(Callback<> e, const std::string& rewardName);
  void SendEventLoadLevel(int lv);
  void SendEventLevelFail(int lv);
  void SendEventLevelComplete(int lv);
  void OpenRate();
  void OpenKorvoStorePage();
  void OpenPrivacyPage();
  void MoreGame();
  void ShowPrivacyPolicyPopup();
  void ShowCrossAds(RectTransform* container, float delayShow);
  void HideCrossAds();
  bool isAvailableVideoAds() const { return true; }
  void SkipLevels();

  // "01".."09", then "10", "11", ...
  static std::string LevelLabel(int lv);

  void Awake() override;
  void OnDestroy() override;

 private:
  void OpenPage(const std::string& url, const char* what);
};

}  // namespace yoink
