/*
 * Makes the game's component types known to the registry it is given, by passing that registry to
 * each subsystem's own registration function in turn. It keeps no state, and has to run before
 * loading files that name these types.
 */
#include "game/game_components.h"

#include "engine/core/component_registry.h"
#include "game/ads/ads_components.h"
#include "game/ads/sponsored_components.h"
#include "game/audio/sound_components.h"
#include "game/bonus_levels/bonus_levels_components.h"
#include "game/dark_mode/dark_mode_components.h"
#include "game/flow/flow_components.h"
#include "game/hand/hand_components.h"
#include "game/level_objects/level_objects_components.h"
#include "game/rating/rating_components.h"
#include "game/rewards/rewards_components.h"
#include "game/shop/shop_components.h"
#include "game/ui/ui_components.h"

namespace yoink {

// Each subsystem lists its own components; this only gathers them.
void RegisterGameComponents(ComponentRegistry& registry) {
  // A new subsystem needs its call added here; leaving it out still compiles, and the gap shows
  // only at run time.
  RegisterFlowComponents(registry);
  RegisterServicesComponents(registry);
  RegisterSoundComponents(registry);
  RegisterUiScreenComponents(registry);
  RegisterHandComponents(registry);
  RegisterLevelObjectComponents(registry);
  RegisterDarkModeComponents(registry);
  RegisterShopComponents(registry);
  RegisterRewardsComponents(registry);
  RegisterSponsoredComponents(registry);
  RegisterBonusLevelComponents(registry);
  RegisterRatingComponents(registry);
}

}  // namespace yoink
