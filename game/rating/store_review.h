#pragma once
// The store review layer: the review dialog the store would show over the game,
// here our own in-game dialog, and the manager that asks for it.
//
// A review is two steps, each completing later with an error code:
//   1. RequestReviewFlow(): asks whether a review may be shown; completes on the
//      next frame with a review-info handle, or with an error.
//   2. LaunchReviewFlow(info): shows the review dialog; completes when the player
//      dismisses it (submit or "not now"), or at once with an error.
// Whatever the player does in the dialog, the caller never learns whether a
// review was written.
//
// Failures can be forced for tests and for trying the error paths: set on the
// manager before the step starts.

#include "engine/core/component.h"
#include "engine/core/field_codec.h"
#include "engine/core/ref.h"

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace yoink {

class Image;

enum class ReviewErrorCode : int32_t { NoError, ServiceUnavailable, InvalidRequest, DialogUnavailable, InternalError };

}  // namespace yoink

YOINK_ENUM(yoink::ReviewErrorCode, "NoError", "ServiceUnavailable", "InvalidRequest", "DialogUnavailable", "InternalError");

namespace yoink {

// "ServiceUnavailable" for ReviewErrorCode::ServiceUnavailable, and so on.
std::string_view ReviewErrorName(ReviewErrorCode code);
// The code named `name`, or none for an unknown name.
std::optional<ReviewErrorCode> ParseReviewError(std::string_view name);

// The dialog the store shows for a review: five stars, Submit and Not now. Lives
// on the main canvas, hidden until a review flow is launched.
class StoreReviewDialog : public Component {
  YOINK_COMPONENT(StoreReviewDialog)
 public:
  static void Describe(TypeBuilder<StoreReviewDialog>& t);

  Ref<GameObject> container;
  std::vector<Ref<Image>> stars;  // left to right
  int starsChosen = 0;

  // Shows the dialog; `onDismissed` runs once when the player closes it. A
  // dialog already showing is dismissed first.
  void Show(std::function<void()> onDismissed);
  bool IsShowing() const;

  // ---- buttons
  void Pick(int stars);  // the star buttons, 1 to 5
  void OnSubmitClick();
  void OnNotNowClick();

 private:
  void Dismiss();
  std::function<void()> onDismissed_;
};

// The review-info handle a successful request returns; launching needs it.
struct ReviewInfo {
  int id = 0;
};

// One step in progress; `done` turns true once, with `error` set.
struct ReviewOperation {
  bool done = false;
  ReviewErrorCode error = ReviewErrorCode::NoError;
  std::optional<ReviewInfo> info;  // a finished request without error
};

class ReviewManager {
 public:
  // `dialog` may be null (no dialog in the scene: launching fails). Not owned.
  explicit ReviewManager(StoreReviewDialog* dialog) : dialog_(dialog) {}

  // Forced outcomes of the next steps (NoError: the normal behaviour).
  ReviewErrorCode failRequestWith = ReviewErrorCode::NoError;
  ReviewErrorCode failLaunchWith = ReviewErrorCode::NoError;

  std::shared_ptr<ReviewOperation> RequestReviewFlow();
  std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewInfo& info);

 private:
  Ref<StoreReviewDialog> dialog_;
  int nextInfoId_ = 1;
};

}  // namespace yoink
