/*
 * Scales the badge up and back in an endless tween; Start sets it going, and bounceSequence is the
 * handle through which a restart or a stop ends it.
 */
#include "game/ui/video_icon_bouncer.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/tween/tween_manager.h"

namespace yoink {

void VideoIconBouncer::Describe(TypeBuilder<VideoIconBouncer>& t) {
  t.Method("StartBouncing", &VideoIconBouncer::StartBouncing).Method("StopBouncing", &VideoIconBouncer::StopBouncing);
}

void VideoIconBouncer::Start() { StartBouncing(); }

void VideoIconBouncer::StartBouncing() {
  // Without this, a second start would leave two loops scaling one object.
  if (bounceSequence) bounceSequence.Kill();
  TweenManager& tweens = GetEngine().Tweens();
  const glm::vec3 b = GetTransform().LocalScale();
  bounceSequence = tweens.Sequence()
                       .Append(tweens.Scale(&Object(), b + glm::vec3(0.1f), 1.0f))
                       .Append(tweens.Scale(&Object(), b, 1.0f))
                       .SetLoops(-1, LoopType::Restart)
                       .SetTarget(this);
}

void VideoIconBouncer::StopBouncing() {
  if (!bounceSequence) return;
  bounceSequence.Pause();
  bounceSequence.Kill();
  // The emptied handle makes a repeated stop return early.
  bounceSequence = {};
}

}  // namespace yoink
