#pragma once
// The daily rewards' components, for the game's component registry.

namespace yoink {

class ComponentRegistry;

// DailyRewardPopup, DailyVIPRewardPopup.
void RegisterRewardsComponents(ComponentRegistry& registry);

}  // namespace yoink
