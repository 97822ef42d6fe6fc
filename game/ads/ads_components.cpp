/*
 * Adds three services components to the registry it is given, keeping no state of its own between
 * calls.
 */
#include "game/ads/ads_components.h"

#include "engine/core/component_registry.h"
#include "game/ads/ads_manager.h"
#include "game/ads/bridge.h"
#include "game/flow/game_config.h"

namespace yoink {

void RegisterServicesComponents(ComponentRegistry& registry) {
  registry.Register<GameConfig>();
  registry.Register<Bridge>();
  registry.Register<AdsManager>();
}

}  // namespace yoink
