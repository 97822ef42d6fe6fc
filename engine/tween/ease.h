#pragma once
// Easing curves for tweens, named so level and scene files can pick them
// ("ease": "OutBack"). The curves themselves come from tweeny; this maps our
// names onto them.

#include "engine/core/field_codec.h"

namespace yoink {

enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};

// How a tween with more than one loop plays its later loops.
enum class LoopType {
  Restart,      // every loop runs from the start value to the end value
  Yoyo,         // every other loop runs backwards, end to start
  Incremental,  // every loop continues from where the last one ended
};

// What a tween uses when none is set: a gentle slow-down at the end.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// The eased fraction for `t` in 0..1: 0 at t = 0, 1 at t = 1, and in between
// whatever the curve does (Back and Elastic go past 0 and 1). `t` is clamped.
float EaseValue(Ease ease, float t);

}  // namespace yoink

YOINK_ENUM(yoink::Ease, "Linear", "InSine", "OutSine", "InOutSine", "InQuad", "OutQuad", "InOutQuad", "InCubic",
           "OutCubic", "InOutCubic", "InQuart", "OutQuart", "InOutQuart", "InQuint", "OutQuint", "InOutQuint",
           "InExpo", "OutExpo", "InOutExpo", "InCirc", "OutCirc", "InOutCirc", "InBack", "OutBack", "InOutBack",
           "InElastic", "OutElastic", "InOutElastic", "InBounce", "OutBounce", "InOutBounce");
YOINK_ENUM(yoink::LoopType, "Restart", "Yoyo", "Incremental");
