#pragma once
// The dark-mode tutorial's pieces:
//   DarkModeTutorial        on a tutorial panel: dims a black image to 70 % over
//                           `fadeDuration` (in-back easing), then shows the
//                           pointing-hand animation
//   BlackTransparencyScaler on a UI image: pulses its alpha between 0 and 0.5,
//                           smoothly, `duration` seconds each way

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace yoink {

class Image;

class DarkModeTutorial : public Component {
  YOINK_COMPONENT(DarkModeTutorial)
 public:
  static void Describe(TypeBuilder<DarkModeTutorial>& t);

  Ref<GameObject> skeletonAnimation;  // the pointing hand, shown after the fade
  float fadeDuration = 1;

  // Dims `fadeImage` (none: the image on this object) from clear to 0.7 black,
  // then, with `activateHand`, shows the pointing hand.
  void ActivateFade(bool activateHand, Image* fadeImage);
  void ActivateHandAnim();

 private:
  void ActivateFadeOwn(bool activateHand) { ActivateFade(activateHand, nullptr); }
};

class BlackTransparencyScaler : public Component {
  YOINK_COMPONENT(BlackTransparencyScaler)
 public:
  static void Describe(TypeBuilder<BlackTransparencyScaler>& t);

  float duration = 1;  // half the pulse period
  float alpha = 0.5f;  // the alpha last applied
  Color baseColor;
  Ref<Image> thisImage;

  // The alpha at `time` seconds of running time.
  static float AlphaAt(double time, float duration);

  void Start() override;
  void Update() override;
};

}  // namespace yoink
