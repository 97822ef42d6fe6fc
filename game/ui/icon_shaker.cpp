/*
 * Rocks its object around the z axis from Start onward, by putting one rotation shake into a tween
 * sequence that repeats.
 */
#include "game/ui/icon_shaker.h"

#include "engine/core/engine.h"
#include "engine/tween/tween_manager.h"

namespace yoink {

void IconShaker::Describe(TypeBuilder<IconShaker>& t) {
  t.Field("duration", &IconShaker::duration).Field("force", &IconShaker::force).Field("vibrato", &IconShaker::vibrato);
}

void IconShaker::Start() {
  TweenManager& tweens = GetEngine().Tweens();
  // A loop count of -1 means the sequence never ends by itself.
  shakeSequence = tweens.Sequence()
                      .Append(tweens.ShakeRotation(&Object(), glm::vec3(0, 0, force), duration, vibrato, 90.0f, true))
                      .SetLoops(-1, LoopType::Restart)
                      .SetTarget(this);
}

}  // namespace yoink
