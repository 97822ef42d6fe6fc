#pragma once
// The shop's components, for the game's component registry.

namespace yoink {

class ComponentRegistry;

// ShopWithTheme, ShopItem, ThemeManager.
void RegisterShopComponents(ComponentRegistry& registry);

}  // namespace yoink
