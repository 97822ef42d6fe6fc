/*
 * Adds the sound manager, the level sounds and the impact sound to the component registry in one
 * call.
 */
#include "game/audio/sound_components.h"

#include "engine/core/component_registry.h"
#include "game/audio/impact_play_audio.h"
#include "game/audio/level_sound.h"
#include "game/audio/sound_manager.h"

namespace yoink {

void RegisterSoundComponents(ComponentRegistry& registry) {
  registry.Register<SoundManager>();
  registry.Register<LevelSound>();
  registry.Register<ImpactPlayAudio>();
}

}  // namespace yoink
