/*
 * Registers the shop's component types with the given registry, in one call that other code can
 * make at set-up.
 */
#include "game/shop/shop_components.h"

#include "engine/core/component_registry.h"
#include "game/shop/shop_item.h"
#include "game/shop/shop_with_theme.h"
#include "game/shop/theme_manager.h"

namespace yoink {

void RegisterShopComponents(ComponentRegistry& registry) {
  registry.Register<ShopWithTheme>();
  registry.Register<ShopItem>();
  registry.Register<ThemeManager>();
}

}  // namespace yoink
