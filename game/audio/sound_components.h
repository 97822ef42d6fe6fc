#pragma once
// Registers the game's sound components (SoundManager, LevelSound, ImpactPlayAudio)
// so scene and level files may name them.

namespace yoink {

class ComponentRegistry;

void RegisterSoundComponents(ComponentRegistry& registry);

}  // namespace yoink
