#pragma once
// LockedTapFeedback: what a tap on something locked answers with: a short
// sideways shake of `shakeTarget` and the "no" sound, so a level cell that is not
// open yet or a theme not yet owned is never a dead spot.
//
// On the object of a button that is switched off while locked (a level cell),
// put it before the Button: it takes the taps only while that button cannot be
// used. Anything else calls Play() itself (a shop slot whose button stays on).
// A tap during the shake plays the sound again but does not restart the shake.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/tween/tween_handle.h"
#include "engine/ui/pointer_handler.h"

namespace yoink {

class Button;

class LockedTapFeedback : public Component, public PointerHandler {
  YOINK_COMPONENT(LockedTapFeedback)
 public:
  static void Describe(TypeBuilder<LockedTapFeedback>& t);

  Ref<GameObject> shakeTarget;  // none: this object
  Ref<Button> button;           // none: the Button on this object
  float strength = 22.0f;       // canvas units, sideways
  float duration = 0.35f;
  int vibrato = 12;
  int32_t taps = 0;             // locked taps answered, for scripts and tests

  void Play();

  bool WantsClicks() const override;
  void OnPointerClick(const PointerData&) override { Play(); }

 private:
  TweenHandle shake_;
};

}  // namespace yoink
