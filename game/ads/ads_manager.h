#pragma once
// AdsManager: asks the publisher services for rewarded videos and hands the reward
// back to the caller. Screens go through Bridge::ShowReward, never here directly.
//
// ShowRewardedAd keeps one pending callback: it runs with true, exactly once, when
// the ad layer reports the reward; a video closed early, skipped or failed leaves it
// uncalled, and the next request replaces it. One instance (AdsManager::instance);
// a duplicate destroys its object. When the live instance is destroyed (shutdown)
// it asks the application to quit.

#include "engine/core/component.h"

#include <functional>
#include <string>

namespace yoink {

struct OrvelAdInfo;
struct OrvelReward;

class AdsManager : public Component {
  YOINK_COMPONENT(AdsManager)
 public:
  static AdsManager* instance;

  std::function<void(bool)> videoCallback;

  void ShowRewardedAd(std::function<void(bool)> callback, const std::string& rewardName);

  void Awake() override;
  void OnDestroy() override;

 private:
  void OnRewardReceived(std::string adUnitId, OrvelReward reward, OrvelAdInfo info);
  void Subscribe();
  bool subscribed_ = false;
};

}  // namespace yoink
