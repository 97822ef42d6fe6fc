#pragma once
// Rewarded videos on the desktop: "house ads" of our own. A shown house ad opens a
// session that counts down a few seconds; the screens draw it from State(). The
// reward is earned by finishing it (FinishHouseAd) or by closing it once the
// countdown is over; closing it earlier earns nothing. An earned reward fires the
// ad layer's reward-received event exactly once; a closed or failed video never
// fires it. Availability arrives after a short load, and again after each show.
//
// The mode (a setting, or a script's "ads ready|never|fail") makes ads always
// ready, never ready, or offered but failing every show. All events are delivered
// on the main thread at the start of a later frame.

#include "engine/core/callback.h"
#include "game/publisher_sdk/publisher_settings.h"

#include <string>

namespace yoink {

class DeferredTasks;
class Log;

struct OrvelAdInfo {
  std::string adUnitIdentifier;
  std::string adFormat;
  std::string networkName;
  std::string placement;
  std::string creativeIdentifier;
  double revenue = 0;
};

struct OrvelReward {
  std::string label;
  int amount = 0;
};

struct OrvelMediationCallbacks {
  Callback<OrvelAdInfo> OnRewardedAdLoaded;
  Callback<OrvelAdInfo> OnRewardedAdDisplayed;
  Callback<OrvelAdInfo> OnRewardedAdHidden;
  Callback<OrvelAdInfo> OnRewardedAdFailedToDisplay;
  // The ad layer's reward-received event: ad unit id, reward, ad information.
  Callback<std::string, OrvelReward, OrvelAdInfo> OnRewardReceived;
};

// What the screens draw while a house ad plays.
struct HouseAdState {
  bool active = false;
  std::string placement;
  float secondsLeft = 0;
  bool canClose = false;  // the countdown is over: closing now earns the reward
};

class HouseAdMediation {
 public:
  static constexpr std::string_view kAdUnit = "house-rewarded";

  // `tasks` and `log` must outlive it.
  HouseAdMediation(DeferredTasks& tasks, Log& log, const PublisherSettings& settings);

  // Begins the first load (called once the services are installed).
  void Start();
  void SetMode(AdsMode mode);
  AdsMode Mode() const { return mode_; }

  bool IsRewardedReady() const;
  // Opens a house ad for `placement`. `rewardedCallback` (may be empty) is told,
  // a frame later, whether the reward was earned. Returns false when nothing opened
  // (not ready, another one playing, or the failing mode).
  bool ShowRewarded(Callback<bool> rewardedCallback, const std::string& placement);
  const HouseAdState& State() const { return state_; }

  // Counts the open house ad down by `unscaledDelta` seconds.
  void Tick(float unscaledDelta);
  // The player watched it to the end: the reward is earned.
  void FinishHouseAd();
  // The player closed it: the reward is earned only if the countdown is over.
  void CloseHouseAd();

  OrvelMediationCallbacks& Callbacks() { return callbacks_; }

 private:
  OrvelAdInfo Info(const std::string& placement) const;
  void ScheduleLoad();
  void EndSession(bool rewarded);

  DeferredTasks& tasks_;
  Log& log_;
  float showSeconds_;
  float loadSeconds_;
  AdsMode mode_;
  bool loaded_ = false;
  bool loading_ = false;
  HouseAdState state_;
  Callback<bool> sessionCallback_;
  OrvelMediationCallbacks callbacks_;
};

}  // namespace yoink
