/*
 * Plays one sound through the shared SoundManager whenever its object is enabled, with id choosing
 * between two sounds.
 */
#include "game/audio/impact_play_audio.h"

#include "game/audio/sound_manager.h"

namespace yoink {

void ImpactPlayAudio::Describe(TypeBuilder<ImpactPlayAudio>& t) {
  t.Field("soundPlay", &ImpactPlayAudio::soundPlay).Field("id", &ImpactPlayAudio::id);
}

void ImpactPlayAudio::OnEnable() {
  SoundManager* manager = SoundManager::instance;
  if (!manager) return;
  // An empty soundPlay stays silent here; it does not fall back to touchTrap.
  if (id != 0) manager->PlayAudioClip(soundPlay);
  else manager->PlayTouchTrap();
}

}  // namespace yoink
