/*
 * Plays the part of a rewarded ad network: load an ad, show it, count it down, end it, load the
 * next. loaded_ and loading_ track availability while state_ describes the open session. Events
 * and results go out through the deferred queue, so the caller has returned before it hears of
 * them. Finishing and closing differ only in the reward flag they hand to EndSession.
 */
#include "game/publisher_sdk/house_ad_mediation.h"

#include "engine/core/log.h"
#include "game/publisher_sdk/deferred_tasks.h"

#include <algorithm>

namespace yoink {

HouseAdMediation::HouseAdMediation(DeferredTasks& tasks, Log& log, const PublisherSettings& settings)
    : tasks_(tasks),
      log_(log),
      showSeconds_(settings.houseAdSeconds),
      loadSeconds_(settings.houseAdLoadSeconds),
      mode_(settings.adsMode) {}

OrvelAdInfo HouseAdMediation::Info(const std::string& placement) const {
  return OrvelAdInfo{std::string(kAdUnit), "REWARDED", "House", placement, "house-1", 0.0};
}

void HouseAdMediation::Start() { ScheduleLoad(); }

// Changing the mode leaves an open session alone. A load already queued is not cancelled; it
// checks the mode again when it runs and announces nothing under Never.
void HouseAdMediation::SetMode(AdsMode mode) {
  mode_ = mode;
  log_.Info("House ads: mode {}", AdsModeName(mode));
  if (mode_ == AdsMode::Never) loaded_ = false;
  ScheduleLoad();
}

void HouseAdMediation::ScheduleLoad() {
  // loading_ allows one pending load at a time, so repeated calls do not queue duplicate
  // announcements.
  if (loading_ || loaded_ || mode_ == AdsMode::Never) return;
  loading_ = true;
  // Always-ready ads announce themselves on the next frame; the others after a load.
  const float wait = mode_ == AdsMode::Load ? loadSeconds_ : 0.0f;
  tasks_.Post(wait, [this] {
    loading_ = false;
    if (mode_ == AdsMode::Never || loaded_) return;
    loaded_ = true;
    callbacks_.OnRewardedAdLoaded(Info(""));
  });
}

bool HouseAdMediation::IsRewardedReady() const {
  if (state_.active || mode_ == AdsMode::Never) return false;
  // Ready mode ignores loaded_, so an ad can be shown before its load notice has been delivered.
  return mode_ == AdsMode::Ready || loaded_;
}

bool HouseAdMediation::ShowRewarded(Callback<bool> rewardedCallback, const std::string& placement) {
  if (state_.active) {
    log_.Warning("House ads: \"{}\" asked while \"{}\" is playing; not shown", placement, state_.placement);
    // A refused second request only gets its callback; no failed-to-display event is sent, and the
    // playing session keeps its own callback.
    tasks_.Post(0, [cb = std::move(rewardedCallback)] { cb(false); });
    return false;
  }
  if (!IsRewardedReady() || mode_ == AdsMode::Fail) {
    log_.Warning("House ads: \"{}\" could not be shown ({})", placement,
                 mode_ == AdsMode::Fail ? "failing mode" : "no ad ready");
    const OrvelAdInfo info = Info(placement);
    tasks_.Post(0, [this, info, cb = std::move(rewardedCallback)] {
      callbacks_.OnRewardedAdFailedToDisplay(info);
      cb(false);
    });
    // A failed show in this mode uses up the loaded ad, so a new load is announced after the usual
    // wait.
    if (mode_ == AdsMode::Fail) {
      loaded_ = false;
      ScheduleLoad();
    }
    return false;
  }
  loaded_ = false;
  state_ = HouseAdState{true, placement, showSeconds_, showSeconds_ <= 0};
  sessionCallback_ = std::move(rewardedCallback);
  log_.Info("House ads: showing \"{}\"", placement);
  const OrvelAdInfo info = Info(placement);
  tasks_.Post(0, [this, info] { callbacks_.OnRewardedAdDisplayed(info); });
  return true;
}

void HouseAdMediation::Tick(float unscaledDelta) {
  if (!state_.active || state_.canClose) return;
  // Both clamps keep the time from growing or going below zero: 0.3 left and a 0.5 step give 0,
  // which opens the close.
  state_.secondsLeft = std::max(0.0f, state_.secondsLeft - std::max(0.0f, unscaledDelta));
  state_.canClose = state_.secondsLeft <= 0;
}

void HouseAdMediation::FinishHouseAd() {
  if (!state_.active) {
    log_.Warning("House ads: finish asked with no house ad playing");
    return;
  }
  EndSession(true);
}

void HouseAdMediation::CloseHouseAd() {
  if (!state_.active) {
    log_.Warning("House ads: close asked with no house ad playing");
    return;
  }
  EndSession(state_.canClose);
}

void HouseAdMediation::EndSession(bool rewarded) {
  // Taken before the reset below, which clears the placement.
  const OrvelAdInfo info = Info(state_.placement);
  log_.Info("House ads: \"{}\" {}", state_.placement, rewarded ? "watched, reward earned" : "closed early, no reward");
  state_ = HouseAdState{};
  Callback<bool> cb = std::move(sessionCallback_);
  sessionCallback_ = {};
  // The session is already cleared here, so a second finish or close cannot pay again. The data is
  // captured by value because another ad may be open when this runs.
  tasks_.Post(0, [this, info, rewarded, cb] {
    if (rewarded) callbacks_.OnRewardReceived(info.adUnitIdentifier, OrvelReward{"reward", 1}, info);
    callbacks_.OnRewardedAdHidden(info);
    cb(rewarded);
  });
  ScheduleLoad();
}

}  // namespace yoink
