#pragma once
// IconShaker: an icon that wiggles to draw the eye: a rotation shake of `force`
// degrees over `duration` seconds, fading out, again and again.

#include "engine/core/component.h"
#include "engine/tween/tween_handle.h"

namespace yoink {

class IconShaker : public Component {
  YOINK_COMPONENT(IconShaker)
 public:
  static void Describe(TypeBuilder<IconShaker>& t);

  float duration = 6.0f;
  float force = 10.0f;
  int vibrato = 20;
  SequenceHandle shakeSequence;

  void Start() override;
};

}  // namespace yoink
