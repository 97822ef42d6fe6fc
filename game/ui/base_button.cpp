/*
 * Plays the press animation as one tween sequence, with isAnimRun as the gate from the press to
 * the closing callback.
 */
#include "game/ui/base_button.h"

#include "engine/core/engine.h"
#include "engine/tween/tween_manager.h"
#include "game/audio/sound_manager.h"

namespace yoink {

void BaseButton::Describe(TypeBuilder<BaseButton>& t) {
  t.Field("completedAnimCallback", &BaseButton::completedAnimCallback)
      .Field("percentScale", &BaseButton::percentScale)
      .Field("isSound", &BaseButton::isSound)
      .Method("ButtonClick", &BaseButton::ButtonClick);
}

void BaseButton::ButtonClick() {
  if (isAnimRun) return;
  if (isSound && SoundManager::instance) SoundManager::instance->PlayMainButton();
  isAnimRun = true;
  TweenManager& tweens = GetEngine().Tweens();
  // Read after the gate, so a press cannot take a half-swollen scale for the resting one. At 110,
  // k is 1.1.
  const glm::vec3 s = GetTransform().LocalScale();
  const float k = percentScale / 100.0f;
  Ref<BaseButton> self(this);
  tweens.Sequence()
      .Append(tweens.Scale(&Object(), glm::vec3(s.x * k, s.y * k, 0.0f), 0.05f))
      .Append(tweens.Scale(&Object(), s, 0.05f))
      .AppendCallback([self] {
        if (!self) return;
        // Cleared before the event fires, so a listener may press this button again.
        self->isAnimRun = false;
        self->completedAnimCallback.Invoke();
      })
      .SetTarget(this);
}

}  // namespace yoink
