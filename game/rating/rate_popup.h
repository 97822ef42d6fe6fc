#pragma once
// RatePopup: the rate prompt: five stars, a Rate button and a close button that
// only grows in once the stars have lit up. Rate with four or five stars hands
// over to the store's review dialog; with fewer it thanks the player; either way
// the game never asks again. Closing only passes over this offer.
//
// The star choice (nbStarsSelected) is kept from one opening to the next; the
// opening animation shows every star lit whatever it holds.

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/tween/tween_handle.h"

#include <vector>

namespace yoink {

class Button;
class Image;
class Text;

class RatePopup : public Component {
  YOINK_COMPONENT(RatePopup)
 public:
  static void Describe(TypeBuilder<RatePopup>& t);

  Ref<GameObject> container;
  Ref<Button> rateButton;
  Ref<Button> closeButton;
  Ref<Text> titleText;
  Ref<Text> descriptionText;
  Ref<Text> thanksText;
  std::vector<Ref<Image>> stars;  // left to right
  float colorTransitionDuration = 0.5f;      // one star's light-up time
  float disappearTransitionDuration = 0.5f;  // each step of the thank-you animation
  float thanksDuration = 2.0f;               // how long the thank-you message stays
  int nbStarsSelected = 5;

  static constexpr Color kStarOff{0.5f, 0.5f, 0.5f, 1.0f};
  static constexpr Color kStarOn{1.0f, 1.0f, 1.0f, 1.0f};

  void OnOpen();
  void Show() { OnOpen(); }
  void OnClose();
  // The star buttons: `rate` stars chosen (1 to 5).
  void Rate(int rate);
  void OnRateButtonClick();
  void OnCloseButtonClick();
  // The back key: the close button, once it has grown in and the prompt is unanswered.
  void OnBack();
  void AnimatePopup();
  void LaunchThanksAnimation();

 private:
  Routine AnimateRoutine();
  // Stops the opening and thank-you animations where they are.
  void StopAnimations();
  void SetScale(Component* c, float s);
  int Level() const;

  SequenceHandle starsSequence_;
  SequenceHandle thanksSequence_;
  RoutineHandle animateRoutine_;
  bool answered_ = false;
};

}  // namespace yoink
