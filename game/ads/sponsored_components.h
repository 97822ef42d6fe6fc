#pragma once
// The sponsored campaigns' components, for the game's component registry.

namespace yoink {

class ComponentRegistry;

// SponsoredCampaigns and its desktop campaign service, SponsoredCampaignSdk.
void RegisterSponsoredComponents(ComponentRegistry& registry);

}  // namespace yoink
