#pragma once
// Registers the services-layer components (GameConfig, Bridge, AdsManager) so
// scene files may name them.

namespace yoink {

class ComponentRegistry;

void RegisterServicesComponents(ComponentRegistry& registry);

}  // namespace yoink
