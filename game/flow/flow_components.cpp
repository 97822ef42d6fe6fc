/*
 * Hands the game-flow component types to the registry; the last three registered types get their
 * declarations through the headers included here.
 */
#include "game/flow/flow_components.h"

#include "engine/core/component_registry.h"
#include "game/flow/game_controller.h"
#include "game/flow/level_content.h"

namespace yoink {

void RegisterFlowComponents(ComponentRegistry& registry) {
  registry.Register<GameController>();
  registry.Register<LevelContent>();
  registry.Register<ScaleLevelPlay>();
  registry.Register<ScaleScreen>();
  registry.Register<GameArea>();
}

}  // namespace yoink
