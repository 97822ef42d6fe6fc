#pragma once
// RateController: asks the player, once, to rate the game. After the win or lose
// popup opens it decides whether the rate prompt is due (at levels 6, 16 and 51,
// each at most once, never again after the player answered with Rate) and hands
// a four- or five-star answer over to the store review dialog.
//
// One instance, RateController::instance, set when it wakes (the main scene's).
// Saved: HasRateKey (answered with Rate, never cleared) and RateLevelKey (the
// level, minus one, at which the prompt was last offered).

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/rating/store_review.h"

#include <memory>
#include <optional>
#include <string>

namespace yoink {

class RatePopup;

class RateController : public Component {
  YOINK_COMPONENT(RateController)
 public:
  static void Describe(TypeBuilder<RateController>& t);

  static RateController* instance;

  static constexpr std::string_view HasRateKey = "HasRateKey";
  static constexpr std::string_view RateLevelKey = "RateLevelKey";

  Ref<RatePopup> ratePopup;
  // The store's review dialog on the canvas; none: launching a review fails.
  Ref<StoreReviewDialog> reviewDialog;
  // Forced failures of the review service's two steps (NoError: none), for
  // trying the error paths; scripts set them with FailReviewRequest/Launch.
  ReviewErrorCode failRequestWith = ReviewErrorCode::NoError;
  ReviewErrorCode failLaunchWith = ReviewErrorCode::NoError;

  static bool HasRate();
  static void SetHasRate(bool v);
  static int RateLevel();
  static void SetRateLevel(int v);

  // Shows the prompt when it is due at the current level (see the .cpp).
  void CheckRateStatus();
  // Opens the prompt 0.25 s later.
  void ShowRatePopup();
  // Starts the review: request, then launch the store's dialog. Errors are logged
  // with "[RATE]" and otherwise ignored.
  void RequestReview();
  // Opens the game's store page in the browser. No flow calls it; a button may.
  void DirectlyOpen();
  // A review is being requested or its dialog is up.
  bool ReviewRunning() const { return reviewManager_ != nullptr; }

  // ---- test hooks: the name of a ReviewErrorCode ("NoError" clears it)
  void FailReviewRequest(std::string code);
  void FailReviewLaunch(std::string code);

  void Awake() override;
  // Deactivating stops the review routine: the running review is dropped.
  void OnDisable() override;
  void OnDestroy() override;

 private:
  Routine ReviewRoutine();
  void SetFailure(ReviewErrorCode& slot, const std::string& code, const char* hook);

  std::unique_ptr<ReviewManager> reviewManager_;
  std::optional<ReviewInfo> reviewInfo_;
};

}  // namespace yoink
