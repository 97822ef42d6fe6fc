#pragma once
// Small helpers the game's flow code shares.

#include "engine/tween/tween_handle.h"

#include <functional>

namespace yoink {

class TweenManager;

struct Utility {
  // Calls `onComplete` (may be empty) once, `time` seconds of scaled game time
  // from now, on the tween clock: at the earliest in this frame's tween phase,
  // never inside this call. It belongs to no object, so it survives whoever asked;
  // kill the returned handle to cancel it. KillAll stops it too.
  static TweenHandle Delay(TweenManager& tweens, std::function<void()> onComplete, float time);
};

}  // namespace yoink
