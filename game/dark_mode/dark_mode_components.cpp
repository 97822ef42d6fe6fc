/*
 * Registers the dark-mode component types one by one; the tutorial header declares two of them, so
 * each needs its own Register call.
 */
#include "game/dark_mode/dark_mode_components.h"

#include "engine/core/component_registry.h"
#include "game/dark_mode/dark_cover.h"
#include "game/dark_mode/dark_mode_controller.h"
#include "game/dark_mode/dark_mode_tutorial.h"

namespace yoink {

void RegisterDarkModeComponents(ComponentRegistry& registry) {
  registry.Register<DarkCover>();
  registry.Register<DarkModeController>();
  registry.Register<DarkModeTutorial>();
  registry.Register<BlackTransparencyScaler>();
}

}  // namespace yoink
