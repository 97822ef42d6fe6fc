#pragma once
// Registers the audio components (AudioSource) so scene and level files can name them.

namespace yoink {

class ComponentRegistry;

void RegisterAudioComponents(ComponentRegistry& registry);

}  // namespace yoink
