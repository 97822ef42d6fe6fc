#include "game/game_components.h"

#include "engine/core/component_registry.h"

namespace yoink {

void RegisterGameComponents(ComponentRegistry& registry) { (void)registry; }

}  // namespace yoink
