#pragma once
// A headless game host for one level played alone, the way the bot plays it:
// the game's and the hand's components registered, no sound, no screens, and a
// main camera at (0, 0, -10) looking at the level. The caller loads the level
// (a resource path, a file or JSON) into the host's scene.

#include "engine/scenario/game_host.h"

#include <memory>

namespace yoink {

// Boots a host from `settings` (profile folder, content folder, renderer) with
// the log kept off stderr and no audio. Throws what SceneHost::Boot throws.
std::unique_ptr<SceneHost> BootLoneLevelHost(BootSettings settings);

}  // namespace yoink
