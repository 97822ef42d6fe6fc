/*
 * Plays a level's win and fail clips on audio sources held by the level. The Play methods ask
 * EffectsOn first, then give a source and a clip to PlayOn. Awake has to run before PlayWinSound
 * when sfxWin2 is set, because it makes the source that clip plays on.
 */
#include "game/audio/level_sound.h"

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "game/audio/sound_manager.h"
#include "game/flow/section_settings.h"

namespace yoink {

void LevelSound::Describe(TypeBuilder<LevelSound>& t) {
  t.Field("audioSource", &LevelSound::audioSource)
      .Field("sfxWin", &LevelSound::sfxWin)
      .Field("sfxWin2", &LevelSound::sfxWin2)
      .Field("sfxFail", &LevelSound::sfxFail)
      .Field("sfxFail2", &LevelSound::sfxFail2)
      .Field("sfxFail3", &LevelSound::sfxFail3)
      .Field("CheckSound3", &LevelSound::CheckSound3)
      .Method("PlayWinSound", &LevelSound::PlayWinSound)
      .Method("PlayFailSound", &LevelSound::PlayFailSound)
      .Method("PlayFailSound2", &LevelSound::PlayFailSound2);
}

void LevelSound::Awake() {
  if (sfxWin2.empty()) return;
  auto* second = Object().AddComponent<AudioSource>();
  second->playOnAwake = false;
  audioSource2 = second;
}

// The manager's live flag comes first; the saved switch only stands in when there is no manager.
bool LevelSound::EffectsOn() const {
  return SoundManager::instance ? SoundManager::instance->SoundEnable() : SectionSettings::SoundEnable();
}

void LevelSound::PlayOn(AudioSource* source, const std::string& clip) {
  if (!source) return;
  source->SetClip(clip);
  source->Play();
}

void LevelSound::PlayWinSound() {
  // audioSource is required even when sfxWin2 would play on the other source.
  if (!EffectsOn() || !audioSource) return;
  if (!sfxWin2.empty()) PlayOn(audioSource2, sfxWin2);
  else PlayOn(audioSource, sfxWin);
}

void LevelSound::PlayFailSound() {
  if (!EffectsOn() || !audioSource) return;
  PlayOn(audioSource, sfxFail);
}

void LevelSound::PlayFailSound2() {
  if (!EffectsOn() || !audioSource) return;
  PlayOn(audioSource, CheckSound3 ? sfxFail3 : sfxFail2);
}

}  // namespace yoink
