/*
 * Adds the calendar popup and the gift box popup to the component registry that the caller passes
 * in.
 */
#include "game/rewards/rewards_components.h"

#include "engine/core/component_registry.h"
#include "game/rewards/daily_reward_popup.h"
#include "game/rewards/daily_vip_reward_popup.h"

namespace yoink {

void RegisterRewardsComponents(ComponentRegistry& registry) {
  registry.Register<DailyRewardPopup>();
  registry.Register<DailyVIPRewardPopup>();
}

}  // namespace yoink
