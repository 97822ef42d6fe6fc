/*
 * Plays the part of the store's review service inside the game. ReviewManager answers a request at
 * once, and a launch shows StoreReviewDialog with a callback that marks the operation done when
 * the dialog is dismissed. The caller polls that shared operation. Submit and Not now end the same
 * way, and the chosen stars are not reported back.
 */
#include "game/rating/store_review.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/image.h"

#include <algorithm>

namespace yoink {

namespace {

// The store's stars are drawn white and tinted: blue when chosen, light grey not.
constexpr Color kStarOff{0.86f, 0.87f, 0.88f, 1.0f};
constexpr Color kStarOn{0.31f, 0.64f, 0.88f, 1.0f};

}  // namespace

std::string_view ReviewErrorName(ReviewErrorCode code) {
  const auto& names = EnumNames<ReviewErrorCode>::names;
  const auto i = static_cast<size_t>(code);
  // A value outside the table, including a negative one that turns into a huge index, gives
  // "Unknown" instead of reading past the end.
  return i < names.size() ? std::string_view(names[i]) : std::string_view("Unknown");
}

std::optional<ReviewErrorCode> ParseReviewError(std::string_view name) {
  const auto& names = EnumNames<ReviewErrorCode>::names;
  // The position in the table is cast back to the code, so the names must follow the enum's values
  // from 0 up. The match is exact, including case.
  for (size_t i = 0; i < names.size(); ++i)
    if (name == names[i]) return static_cast<ReviewErrorCode>(i);
  return std::nullopt;
}

// ---- the dialog

void StoreReviewDialog::Describe(TypeBuilder<StoreReviewDialog>& t) {
  t.Field("container", &StoreReviewDialog::container)
      .Field("stars", &StoreReviewDialog::stars)
      .Field("starsChosen", &StoreReviewDialog::starsChosen)
      .Method("Pick", &StoreReviewDialog::Pick)
      .Method("OnSubmitClick", &StoreReviewDialog::OnSubmitClick)
      .Method("OnNotNowClick", &StoreReviewDialog::OnNotNowClick);
}

void StoreReviewDialog::Show(std::function<void()> onDismissed) {
  // Dismissing first runs the earlier caller's callback, so its operation completes instead of
  // waiting on a dialog that now serves someone else.
  if (IsShowing()) Dismiss();
  onDismissed_ = std::move(onDismissed);
  Object().SetActive(true);
  Pick(0);
  if (container) {
    container->GetTransform().SetLocalScale(glm::vec3(0.0f));
    GetEngine().Tweens().Scale(container.Get(), 1.0f, 0.35f).SetEase(Ease::OutBack);
  }
}

bool StoreReviewDialog::IsShowing() const { return Object().ActiveInHierarchy(); }

void StoreReviewDialog::Pick(int n) {
  // With five stars, Pick(9) chooses 5 and Pick(-1) chooses 0; with no stars the choice is always
  // 0.
  starsChosen = std::clamp(n, 0, static_cast<int>(stars.size()));
  for (size_t i = 0; i < stars.size(); ++i)
    if (stars[i]) stars[i]->SetColor(static_cast<int>(i) < starsChosen ? kStarOn : kStarOff);
}

void StoreReviewDialog::OnSubmitClick() { Dismiss(); }
void StoreReviewDialog::OnNotNowClick() { Dismiss(); }

void StoreReviewDialog::Dismiss() {
  if (container) {
    GetEngine().Tweens().KillTarget(container.Get());
    container->GetTransform().SetLocalScale(glm::vec3(0.0f));
  }
  // Hiding and the callback happen in one call, so a routine polling between frames does not find
  // the dialog closed with its operation unfinished.
  Object().SetActive(false);
  // Cleared before the call, so a callback that shows the dialog again keeps its own.
  std::function<void()> done = std::move(onDismissed_);
  onDismissed_ = nullptr;
  if (done) done();
}

// ---- the manager

std::shared_ptr<ReviewOperation> ReviewManager::RequestReviewFlow() {
  auto op = std::make_shared<ReviewOperation>();
  op->done = true;  // the waiting routine sees it on its next step
  op->error = failRequestWith;
  // The info is filled in only on success, so a failed request has nothing to launch with.
  if (op->error == ReviewErrorCode::NoError) op->info = ReviewInfo{nextInfoId_++};
  return op;
}

std::shared_ptr<ReviewOperation> ReviewManager::LaunchReviewFlow(const ReviewInfo& info) {
  auto op = std::make_shared<ReviewOperation>();
  if (info.id <= 0) {
    op->done = true;
    op->error = ReviewErrorCode::InvalidRequest;
    return op;
  }
  // Tested before the dialog is touched, so a forced failure never shows it.
  if (failLaunchWith != ReviewErrorCode::NoError) {
    op->done = true;
    op->error = failLaunchWith;
    return op;
  }
  if (!dialog_) {
    op->done = true;
    op->error = ReviewErrorCode::DialogUnavailable;
    return op;
  }
  // The dialog keeps this callback until it is dismissed, which may be after the review was
  // dropped. The weak pointer then finds nothing and the dismissal has no further effect.
  std::weak_ptr<ReviewOperation> weak = op;
  dialog_->Show([weak] {
    if (auto o = weak.lock()) o->done = true;
  });
  return op;
}

}  // namespace yoink
