/*
 * Decides when the rate prompt is offered and runs the store review that may follow it.
 * CheckRateStatus compares the current level with the saved state and schedules the popup, and the
 * popup's Rate button comes back through the static instance to RequestReview. That creates a
 * ReviewManager and starts a routine which requests a review, launches the dialog and waits for it
 * to end. reviewManager_ doubles as the "running" flag, so each way out of the routine has to
 * reset it.
 */
#include "game/rating/rate_controller.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"
#include "game/ads/bridge.h"
#include "game/flow/game_controller.h"
#include "game/flow/section_settings.h"
#include "game/flow/task_util.h"
#include "game/rating/rate_popup.h"

namespace yoink {

RateController* RateController::instance = nullptr;

namespace {

// The levels at which the prompt may come: after winning 5, 15 and 50 (the win
// popup has already moved on), or after losing 6, 16 and 51.
bool IsRateLevel(int level) { return level == 6 || level == 16 || level == 51; }

}  // namespace

void RateController::Describe(TypeBuilder<RateController>& t) {
  t.Field("ratePopup", &RateController::ratePopup)
      .Field("reviewDialog", &RateController::reviewDialog)
      .Field("failRequestWith", &RateController::failRequestWith)
      .Field("failLaunchWith", &RateController::failLaunchWith)
      .Method("CheckRateStatus", &RateController::CheckRateStatus)
      .Method("ShowRatePopup", &RateController::ShowRatePopup)
      .Method("RequestReview", &RateController::RequestReview)
      .Method("DirectlyOpen", &RateController::DirectlyOpen)
      .Method("FailReviewRequest", &RateController::FailReviewRequest)
      .Method("FailReviewLaunch", &RateController::FailReviewLaunch);
}

void RateController::Awake() { instance = this; }

// A stopped routine never reaches its own resets. Without these, ReviewRunning would stay true and
// later requests would be turned away.
void RateController::OnDisable() {
  reviewManager_.reset();
  reviewInfo_.reset();
}

void RateController::OnDestroy() {
  // Only the registered controller clears the pointer, so one destroyed after another has woken
  // leaves the newer registration alone.
  if (instance == this) instance = nullptr;
}

bool RateController::HasRate() { return SectionSettings::GetBool(HasRateKey, false); }
void RateController::SetHasRate(bool v) { SectionSettings::SetBool(HasRateKey, v); }

int RateController::RateLevel() {
  PreferenceStore* store = SectionSettings::BoundStore();
  // With no store bound the level reads as 0, the same as never offered, and SetRateLevel drops
  // its write.
  return store ? store->GetInt(RateLevelKey, 0) : 0;
}

void RateController::SetRateLevel(int v) {
  if (PreferenceStore* store = SectionSettings::BoundStore()) store->SetInt(RateLevelKey, v);
}

void RateController::CheckRateStatus() {
  if (!GameController::instance) return;
  const int level = GameController::instance->currentLevelID;
  // At level 16 the mark is 15: a saved 5 from the offer at level 6 lets the prompt through, while
  // a saved 15 stops a second one. A saved 50 also blocks levels 6 and 16 when they are replayed.
  if (!IsRateLevel(level) || RateLevel() >= level - 1 || HasRate()) return;
  ShowRatePopup();
  // Saved when the popup is scheduled, not when it opens, so another check during the 0.25 s delay
  // finds the offer already made.
  SetRateLevel(level - 1);
}

void RateController::ShowRatePopup() {
  Ref<RatePopup> popup = ratePopup;
  if (!popup) {
    GetEngine().GetLog().Error("[RATE] RateController \"{}\": ratePopup is not set", Object().Name());
    return;
  }
  TaskUtil::Delay(
      this,
      [popup] {
        // The popup may be destroyed during the delay, so the captured Ref is tested again here.
        if (popup) popup->OnOpen();
      },
      0.25f);
}

void RateController::RequestReview() {
  if (reviewManager_) {
    GetEngine().GetLog().Warning("[RATE] a review is already running");
    return;
  }
  reviewManager_ = std::make_unique<ReviewManager>(reviewDialog.Get());
  // The forced failures are copied once per review, so a hook called while one is running affects
  // the next.
  reviewManager_->failRequestWith = failRequestWith;
  reviewManager_->failLaunchWith = failLaunchWith;
  // If the routine does not start, nothing else would clear the running flag.
  if (!StartRoutine(ReviewRoutine())) reviewManager_.reset();
}

Routine RateController::ReviewRoutine() {
  Log& log = GetEngine().GetLog();
  std::shared_ptr<ReviewOperation> request = reviewManager_->RequestReviewFlow();
  // Waits at least one frame even though the request comes back already done, so the popup's click
  // handler can finish closing the popup before the dialog opens.
  do co_await WaitFrame{};
  while (!request->done);
  if (request->error != ReviewErrorCode::NoError || !request->info) {
    log.Error("[RATE] Error: {}", ReviewErrorName(request->error));
    reviewManager_.reset();
    co_return;
  }
  reviewInfo_ = request->info;
  std::shared_ptr<ReviewOperation> launch = reviewManager_->LaunchReviewFlow(*reviewInfo_);
  // A dialog destroyed while it shows never reports back: count that as a failed launch.
  Ref<StoreReviewDialog> dialog = reviewDialog;
  do co_await WaitFrame{};
  while (!launch->done && dialog && dialog->IsShowing());
  // Still not done means the dialog was destroyed or hidden from outside, for example by
  // deactivating its parent. With no dialog set, the launch came back done with its own error,
  // which is kept.
  if (!launch->done) launch->error = ReviewErrorCode::DialogUnavailable;
  reviewInfo_.reset();
  if (launch->error != ReviewErrorCode::NoError) log.Error("[RATE] Error: {}", ReviewErrorName(launch->error));
  reviewManager_.reset();
}

void RateController::DirectlyOpen() {
  if (Bridge* bridge = Bridge::instance(GetScene())) bridge->OpenRate();
  else GetEngine().GetLog().Error("[RATE] no Bridge in the scene to open the store page");
}

void RateController::SetFailure(ReviewErrorCode& slot, const std::string& code, const char* hook) {
  if (std::optional<ReviewErrorCode> parsed = ParseReviewError(code)) {
    // An unknown code never gets here, so the slot keeps its earlier setting.
    slot = *parsed;
    return;
  }
  GetEngine().GetLog().Error("[RATE] RateController.{}: unknown review error code \"{}\" (NoError, ServiceUnavailable, "
                             "InvalidRequest, DialogUnavailable, InternalError)",
                             hook, code);
}

void RateController::FailReviewRequest(std::string code) { SetFailure(failRequestWith, code, "FailReviewRequest"); }
void RateController::FailReviewLaunch(std::string code) { SetFailure(failLaunchWith, code, "FailReviewLaunch"); }

}  // namespace yoink
