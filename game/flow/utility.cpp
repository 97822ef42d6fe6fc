#include "game/flow/utility.h"

#include "engine/tween/tween_manager.h"

namespace yoink {

TweenHandle Utility::Delay(TweenManager& tweens, std::function<void()> onComplete, float time) {
  // A throwaway number from 0 to 1: only its completion matters.
  return tweens.Value(0.0f, 1.0f, time, nullptr).SetEase(Ease::Linear).OnComplete(std::move(onComplete));
}

}  // namespace yoink
