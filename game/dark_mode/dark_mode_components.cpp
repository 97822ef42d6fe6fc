#include "game/dark_mode/dark_mode_components.h"

#include "engine/core/component_registry.h"
#include "game/dark_mode/dark_mode_controller.h"

namespace yoink {

void RegisterDarkModeComponents(ComponentRegistry& registry) {
  registry.Register<DarkModeController>();
}

}  // namespace yoink
