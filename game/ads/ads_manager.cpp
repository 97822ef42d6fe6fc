/*
 * Passes a rewarded-video request to the mediation layer and returns the reported reward to the
 * waiting caller. Awake claims the static instance and subscribes once; the reward event then
 * takes and runs the stored callback. OnDestroy undoes both the claim and the subscription.
 */
#include "game/ads/ads_manager.h"

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "game/publisher_sdk/orvel_sdk.h"

namespace yoink {

AdsManager* AdsManager::instance = nullptr;

void AdsManager::Awake() {
  if (instance && instance != this) {
    GetScene().Destroy(&Object());
    return;
  }
  instance = this;
  Subscribe();
}

void AdsManager::Subscribe() {
  // One subscription for the whole run: one reported reward runs the handler once.
  if (subscribed_) return;
  OrvelMediation::Callbacks().OnRewardReceived += Callback<std::string, OrvelReward, OrvelAdInfo>::Member(this, &AdsManager::OnRewardReceived);
  subscribed_ = true;
}

void AdsManager::OnDestroy() {
  if (instance != this) return;  // a duplicate going away is not a shutdown
  instance = nullptr;
  if (subscribed_)
    OrvelMediation::Callbacks().OnRewardReceived -= Callback<std::string, OrvelReward, OrvelAdInfo>::Member(this, &AdsManager::OnRewardReceived);
  GetEngine().RequestQuit();
}

void AdsManager::ShowRewardedAd(std::function<void(bool)> callback, const std::string& rewardName) {
  videoCallback = std::move(callback);
  Subscribe();
  OrvelMediation::ShowRewarded(nullptr, rewardName);
}

void AdsManager::OnRewardReceived(std::string, OrvelReward, OrvelAdInfo) {
  // Emptied before it runs, so a callback that requests another video keeps its new request, and a
  // second report with nothing pending does nothing.
  std::function<void(bool)> cb = std::move(videoCallback);
  videoCallback = nullptr;
  if (cb) cb(true);
}

}  // namespace yoink
