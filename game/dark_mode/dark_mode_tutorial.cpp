/*
 * Dims an image with a one-shot tween and then shows a pointing hand; separately, pulses another
 * image's alpha on each update. The pulse keeps no phase of its own but is recomputed from the
 * engine clock, so equal durations stay in step. Start has to run first, as it captures the image
 * and the colour whose red, green and blue Update reuses.
 */
#include "game/dark_mode/dark_mode_tutorial.h"

#include "engine/core/engine.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>

namespace yoink {

void DarkModeTutorial::Describe(TypeBuilder<DarkModeTutorial>& t) {
  t.Field("skeletonAnimation", &DarkModeTutorial::skeletonAnimation)
      .Field("fadeDuration", &DarkModeTutorial::fadeDuration)
      .Method("ActivateFade", &DarkModeTutorial::ActivateFadeOwn)
      .Method("ActivateHandAnim", &DarkModeTutorial::ActivateHandAnim);
}

void DarkModeTutorial::ActivateFade(bool activateHand, Image* fadeImage) {
  Image* image = fadeImage ? fadeImage : GetComponent<Image>();
  if (!image) {
    GetEngine().GetLog().Error("DARKMODE: DarkModeTutorial on {} has no image to dim", Object().Name());
    if (activateHand) ActivateHandAnim();
    return;
  }
  image->SetColor({0, 0, 0, 0});
  // The fade may finish after this component is gone, so the callback holds a Ref and tests it.
  Ref<DarkModeTutorial> self(this);
  TweenHandle fade = GetEngine().Tweens().Fade(image, 0.7f, fadeDuration).SetEase(Ease::InBack);
  if (activateHand)
    fade.OnComplete([self] {
      if (self) self->ActivateHandAnim();
    });
}

void DarkModeTutorial::ActivateHandAnim() {
  if (skeletonAnimation) skeletonAnimation->SetActive(true);
}

void BlackTransparencyScaler::Describe(TypeBuilder<BlackTransparencyScaler>& t) {
  t.Field("duration", &BlackTransparencyScaler::duration)
      .Field("alpha", &BlackTransparencyScaler::alpha)
      .Field("baseColor", &BlackTransparencyScaler::baseColor);
}

float BlackTransparencyScaler::AlphaAt(double time, float duration) {
  // Negated so that a NaN duration also returns 0 here, as zero and negative ones do.
  if (!(duration > 0)) return 0.0f;
  // Ping-pong: rises from 0 to duration and falls back, period 2 × duration.
  const double period = 2.0 * duration;
  const double m = std::fmod(std::max(time, 0.0), period);
  const double p = duration - std::abs(m - duration);
  const float x = std::clamp(static_cast<float>(p / duration), 0.0f, 1.0f);
  // Smoothstep halved, peaking at 0.5: duration 1 and time 1.5 give p 0.5, x 0.5 and alpha 0.25.
  return 0.5f * (3 * x * x - 2 * x * x * x);
}

void BlackTransparencyScaler::Start() {
  thisImage = GetComponent<Image>();
  if (thisImage) baseColor = thisImage->GetColor();
}

void BlackTransparencyScaler::Update() {
  alpha = AlphaAt(GetEngine().GetTime().time, duration);
  if (thisImage) thisImage->SetColor({baseColor.r, baseColor.g, baseColor.b, alpha});
}

}  // namespace yoink
