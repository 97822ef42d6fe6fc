/*
 * Answers a tap on a locked item with a sound and a shake: WantsClicks decides whether this
 * component takes the pointer, and Play answers without checking the lock itself.
 */
#include "game/ui/locked_tap_feedback.h"

#include "engine/core/engine.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/button.h"
#include "game/audio/sound_manager.h"

namespace yoink {

void LockedTapFeedback::Describe(TypeBuilder<LockedTapFeedback>& t) {
  t.Field("shakeTarget", &LockedTapFeedback::shakeTarget)
      .Field("button", &LockedTapFeedback::button)
      .Field("strength", &LockedTapFeedback::strength)
      .Field("duration", &LockedTapFeedback::duration)
      .Field("vibrato", &LockedTapFeedback::vibrato)
      .Field("taps", &LockedTapFeedback::taps)
      .Method("Play", &LockedTapFeedback::Play);
}

bool LockedTapFeedback::WantsClicks() const {
  const Button* b = button ? button.Get() : Object().GetComponent<Button>();
  // With no button to be found the result is false, and only a direct call to Play gives feedback.
  return b && !b->IsInteractable();
}

void LockedTapFeedback::Play() {
  ++taps;
  if (SoundManager::instance) SoundManager::instance->PlayTouchFailer();
  // A second shake begun mid-swing would take the shifted position as its start and leave the
  // target off its place.
  if (shake_) return;
  GameObject* target = shakeTarget ? shakeTarget.Get() : &Object();
  // No randomness: the shake goes side to side and ends exactly where it began.
  shake_ = GetEngine().Tweens().ShakePosition(target, glm::vec3(strength, 0.0f, 0.0f), duration, vibrato, 0.0f, true);
}

}  // namespace yoink
