/*
 * Polls for a rewarded video on a screen's behalf and hands control back through a stored callback
 * once one is loaded. WaitForVideo keeps the callback, opens the view and starts a round of
 * checks, which ends either in OnClose plus the callback or in the no-video view. isOpen gates the
 * checks and the closing, while opening_ ties a delayed shutdown to the opening it belongs to.
 */
#include "game/ui/loading_ads_popup.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/flow/task_util.h"
#include "game/publisher_sdk/orvel_sdk.h"
#include "game/ui/ui_controller.h"

#include <utility>

namespace yoink {

void LoadingAdsPopup::Describe(TypeBuilder<LoadingAdsPopup>& t) {
  t.Field("Loadding", &LoadingAdsPopup::Loadding)
      .Field("Novideo", &LoadingAdsPopup::Novideo)
      .Field("countCheck", &LoadingAdsPopup::countCheck)
      .Field("isOpen", &LoadingAdsPopup::isOpen)
      .Method("OnOpen", &LoadingAdsPopup::OnOpen)
      .Method("OnClose", &LoadingAdsPopup::OnClose)
      .Method("CheckVideoAds", &LoadingAdsPopup::CheckVideoAds)
      .Method("CheckAvailableVideoAds", &LoadingAdsPopup::CheckAvailableVideoAds)
      .Method("OnNovideoAvailible", &LoadingAdsPopup::OnNovideoAvailible);
}

bool LoadingAdsPopup::WaitIfNoVideo(Callback<> retry) {
  UIController* ui = UIController::instance;
  // False also covers a scene with no popup to wait in: retry is then dropped unrun, and the
  // caller goes on to ask for the video itself.
  if (!ui || !ui->loadingAdsPopup || OrvelMediation::IsRewardedReady()) return false;
  ui->loadingAdsPopup->WaitForVideo(std::move(retry));
  return true;
}

void LoadingAdsPopup::OnOpen() { WaitForVideo({}); }

void LoadingAdsPopup::WaitForVideo(Callback<> whenReady) {
  if (OrvelMediation::IsRewardedReady()) {
    // Nothing to wait for.
    whenReady();
    return;
  }
  whenReady_ = std::move(whenReady);
  ++opening_;
  const bool wasOpen = isOpen;
  isOpen = true;
  Object().SetActive(true);
  ShowView(true);
  if (!wasOpen && UIController::instance) UIController::instance->FadeInPanel();
  CheckVideoAds();
}

void LoadingAdsPopup::OnClose() {
  if (!isOpen) return;
  isOpen = false;
  CancelInvoke("CheckAvailableVideoAds");
  whenReady_ = {};
  // If opening 3 closes and opening 4 starts within the quarter second, the delayed shut finds 4
  // instead of 3 and leaves the popup up.
  const uint32_t opening = opening_;
  Ref<LoadingAdsPopup> self(this);
  auto shut = [self, opening] {
    if (!self || self->opening_ != opening) return;
    if (UIController::instance) UIController::instance->FadeOutPanel();
    self->Object().SetActive(false);
  };
  // An inactive popup cannot host the wait: shut it at once.
  if (!TaskUtil::Delay(this, shut, kCloseDelay)) shut();
}

void LoadingAdsPopup::CheckVideoAds() {
  // Each wait gets its own five checks; a count left from an earlier wait would
  // skip past the last check and poll for ever.
  countCheck = 0;
  CancelInvoke("CheckAvailableVideoAds");
  CheckAvailableVideoAds();
  // The first check is made at 0 s and the repeats at 1, 2, 3 and 4 s, so the no-video view
  // appears about four seconds in.
  if (isOpen && countCheck < kMaxChecks)
    InvokeRepeating("CheckAvailableVideoAds", kCheckSeconds, kCheckSeconds);
}

void LoadingAdsPopup::CheckAvailableVideoAds() {
  if (!isOpen) {
    CancelInvoke("CheckAvailableVideoAds");
    return;
  }
  ++countCheck;
  if (OrvelMediation::IsRewardedReady()) {
    // OnClose clears whenReady_, so the callback is moved out first. It runs last, with isOpen
    // already false, and can therefore open a new wait.
    Callback<> action = std::move(whenReady_);
    OnClose();
    action();
    return;
  }
  if (countCheck >= kMaxChecks) {
    CancelInvoke("CheckAvailableVideoAds");
    OnNovideoAvailible();
  }
}

void LoadingAdsPopup::OnNovideoAvailible() {
  whenReady_ = {};  // no video came: the screen's action is dropped
  ShowView(false);
}

void LoadingAdsPopup::ShowView(bool waiting) {
  if (Loadding) Loadding->SetActive(waiting);
  if (Novideo) Novideo->SetActive(!waiting);
}

}  // namespace yoink
