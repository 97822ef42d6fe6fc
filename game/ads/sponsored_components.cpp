/*
 * Registers the campaign component and the service component that it looks for, or adds, on its
 * own object.
 */
#include "game/ads/sponsored_components.h"

#include "engine/core/component_registry.h"
#include "game/ads/sponsored_campaign_sdk.h"
#include "game/ads/sponsored_campaigns.h"

namespace yoink {

void RegisterSponsoredComponents(ComponentRegistry& registry) {
  registry.Register<SponsoredCampaigns>();
  registry.Register<SponsoredCampaignSdk>();
}

}  // namespace yoink
