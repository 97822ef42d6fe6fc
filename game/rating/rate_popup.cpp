/*
 * Runs the rate prompt from opening to answer. OnOpen undoes what an earlier showing left behind
 * and starts a routine that lights the stars one by one and then grows in the close button. The
 * Rate and close buttons share answered_, so one opening takes one answer. A low rating plays the
 * thank-you sequence, whose last callback calls OnClose; the other answers close at once.
 * StopAnimations runs before each opening, thank-you and close, so that no leftover animation acts
 * on a later state.
 */
#include "game/rating/rate_popup.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/flow/game_controller.h"
#include "game/publisher_sdk/orvel_sdk.h"
#include "game/rating/rate_controller.h"
#include "game/ui/ui_controller.h"

#include <string>

namespace yoink {

void RatePopup::Describe(TypeBuilder<RatePopup>& t) {
  t.Field("container", &RatePopup::container)
      .Field("rateButton", &RatePopup::rateButton)
      .Field("closeButton", &RatePopup::closeButton)
      .Field("titleText", &RatePopup::titleText)
      .Field("descriptionText", &RatePopup::descriptionText)
      .Field("thanksText", &RatePopup::thanksText)
      .Field("stars", &RatePopup::stars)
      .Field("colorTransitionDuration", &RatePopup::colorTransitionDuration)
      .Field("disappearTransitionDuration", &RatePopup::disappearTransitionDuration)
      .Field("thanksDuration", &RatePopup::thanksDuration)
      .Field("nbStarsSelected", &RatePopup::nbStarsSelected)
      .Method("OnOpen", &RatePopup::OnOpen)
      .Method("Show", &RatePopup::Show)
      .Method("OnClose", &RatePopup::OnClose)
      .Method("Rate", &RatePopup::Rate)
      .Method("OnRateButtonClick", &RatePopup::OnRateButtonClick)
      .Method("OnCloseButtonClick", &RatePopup::OnCloseButtonClick)
      .Method("OnBack", &RatePopup::OnBack)
      .Method("AnimatePopup", &RatePopup::AnimatePopup)
      .Method("LaunchThanksAnimation", &RatePopup::LaunchThanksAnimation);
}

int RatePopup::Level() const { return GameController::instance ? GameController::instance->currentLevelID : 0; }

void RatePopup::SetScale(Component* c, float s) {
  if (c) c->GetTransform().SetLocalScale(glm::vec3(s));
}

void RatePopup::OnOpen() {
  OrvelAnalytics::NewDesignEvent("Rating_panel_shown:" + std::to_string(Level()), 0);
  answered_ = false;
  // Has to come before the resets below: a thank-you sequence still running would go on shrinking
  // the parts, and its callback would close the new opening.
  StopAnimations();
  for (const Ref<Image>& star : stars) {
    if (!star) continue;
    star->SetColor(kStarOff);
    SetScale(star.Get(), 1.0f);
  }
  // A thank-you animation of an earlier opening left these shrunk.
  SetScale(rateButton.Get(), 1.0f);
  SetScale(titleText.Get(), 1.0f);
  SetScale(descriptionText.Get(), 1.0f);
  SetScale(thanksText.Get(), 0.0f);

  Object().SetActive(true);
  // OnBack reads this scale, so the back key does nothing until the button has grown in.
  SetScale(closeButton.Get(), 0.0f);
  // Grows from the scale of 0 that OnClose leaves.
  if (container) GetEngine().Tweens().Scale(container.Get(), 1.0f, 0.5f).SetEase(Ease::OutBack);
  AnimatePopup();
  if (UIController::instance) UIController::instance->FadeInPanel();
}

void RatePopup::AnimatePopup() {
  // Replaces a routine still in its opening wait; otherwise both would build a star sequence.
  if (animateRoutine_) StopRoutine(animateRoutine_);
  animateRoutine_ = StartRoutine(AnimateRoutine());
}

Routine RatePopup::AnimateRoutine() {
  // With five stars and the default 0.5 s each, the close button starts to grow 1 + 2.5 + 2 = 5.5
  // s after opening and is full size at 6 s.
  co_await WaitSeconds{1.0f};
  TweenManager& tweens = GetEngine().Tweens();
  starsSequence_ = tweens.Sequence();
  for (const Ref<Image>& star : stars) {
    if (!star) continue;
    // Append starts each star after the one before it, while Join runs the punch alongside that
    // star's own colour change.
    starsSequence_.Append(tweens.Color(star.Get(), kStarOn, colorTransitionDuration))
        .Join(tweens.PunchScale(&star->Object(), glm::vec3(1.0f), colorTransitionDuration, 1, 0.3f));
  }
  starsSequence_.AppendInterval(2.0f);
  if (closeButton) starsSequence_.Append(tweens.Scale(&closeButton->Object(), 1.0f, 0.5f));
  // The routine is ending, so its handle is dropped and StopAnimations has nothing left to stop.
  animateRoutine_ = {};
}

void RatePopup::Rate(int rate) {
  nbStarsSelected = rate;
  TweenManager& tweens = GetEngine().Tweens();
  for (size_t i = 0; i < stars.size(); ++i) {
    Image* star = stars[i].Get();
    if (!star) continue;
    // The player's choice wins over the light-up still running on the stars.
    tweens.KillTarget(star);
    // The colour tween targets the image and the punch targets its object, so each needs its own
    // kill. The scale is then set back because a punch may have been cut off halfway.
    tweens.KillTarget(&star->Object());
    SetScale(star, 1.0f);
    // Rate(3) lights indexes 0, 1 and 2 and greys the rest.
    star->SetColor(static_cast<int>(i) < rate ? kStarOn : kStarOff);
  }
}

void RatePopup::OnRateButtonClick() {
  if (answered_) return;
  // The panel stays up during the thank-you animation, so this is what stops a second click or the
  // back key from answering again.
  answered_ = true;
  OrvelAnalytics::NewDesignEvent("Rating_panel_response:" + std::to_string(Level()) + ":True", 0);
  RateController::SetHasRate(true);
  // Three stars lead to the thanks, four to the store review. The count starts at 5, so pressing
  // Rate without ever touching a star asks for the review.
  if (nbStarsSelected < 4) {
    LaunchThanksAnimation();
    return;
  }
  if (RateController::instance) RateController::instance->RequestReview();
  OnClose();
}

void RatePopup::OnCloseButtonClick() {
  if (answered_) return;
  answered_ = true;
  // No colon before "False": the analytics dashboards already count this name.
  OrvelAnalytics::NewDesignEvent("Rating_panel_response:" + std::to_string(Level()) + "False", 0);
  OnClose();
}

void RatePopup::OnBack() {
  if (answered_ || !Object().ActiveInHierarchy()) return;
  // The limit sits just under 1, so a tween ending slightly short of full size through rounding
  // still counts as grown in.
  if (!closeButton || closeButton->GetTransform().LocalScale().x < 0.999f || !closeButton->IsInteractable()) return;
  OnCloseButtonClick();
}

void RatePopup::LaunchThanksAnimation() {
  StopAnimations();
  TweenManager& tweens = GetEngine().Tweens();
  const float d = disappearTransitionDuration;
  thanksSequence_ = tweens.Sequence();
  bool first = true;
  auto shrink = [&](Component* c) {
    if (!c) return;
    TweenHandle t = tweens.Scale(&c->Object(), 0.0f, d);
    // The first part that exists is appended and the rest join it, so they all shrink together
    // whichever references are unset.
    if (first) thanksSequence_.Append(t);
    else thanksSequence_.Join(t);
    first = false;
  };
  shrink(rateButton.Get());
  shrink(closeButton.Get());
  shrink(titleText.Get());
  shrink(descriptionText.Get());
  for (const Ref<Image>& star : stars) shrink(star.Get());
  // With the defaults this takes 0.5 s to shrink, 0.5 s for the message to grow and 2 s to hold
  // it, 3 s in all. The interval keeps that length when there is no message.
  if (thanksText) thanksSequence_.Append(tweens.Scale(&thanksText->Object(), 1.0f, d));
  else thanksSequence_.AppendInterval(d);
  thanksSequence_.AppendInterval(thanksDuration);
  // The callback runs seconds later, when the popup may be gone, so it holds a Ref and tests it.
  Ref<RatePopup> self(this);
  thanksSequence_.AppendCallback([self] {
    if (!self) return;
    self->thanksSequence_ = {};  // it is finishing: nothing to stop
    self->OnClose();
  });
}

void RatePopup::StopAnimations() {
  if (animateRoutine_) StopRoutine(animateRoutine_);
  animateRoutine_ = {};
  starsSequence_.Kill();
  thanksSequence_.Kill();
  starsSequence_ = {};
  thanksSequence_ = {};
}

void RatePopup::OnClose() {
  if (UIController::instance) UIController::instance->FadeOutPanel();
  StopAnimations();
  if (container) {
    // The opening tween may still be running if the answer came within 0.5 s, and it would scale
    // the container up again after the reset below.
    GetEngine().Tweens().KillTarget(container.Get());
    container->GetTransform().SetLocalScale(glm::vec3(0.0f));
  }
  Object().SetActive(false);
}

}  // namespace yoink
