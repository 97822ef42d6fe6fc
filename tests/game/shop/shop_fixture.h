#pragma once
// The screens of tests/game/ui's fixture plus the shop, the daily gift box and the
// daily reward calendar from their prefabs, wired to the screen controller the way
// the main scene wires them. The shop prefab carries the theme manager.

#include "engine/render/sprite_atlas.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "game/ads/sponsored_components.h"
#include "game/rewards/daily_reward_popup.h"
#include "game/rewards/daily_vip_reward_popup.h"
#include "game/rewards/rewards_components.h"
#include "game/shop/shop_components.h"
#include "game/shop/shop_item.h"
#include "game/shop/shop_with_theme.h"
#include "game/shop/theme_manager.h"
#include "tests/game/ui/screens_fixture.h"


namespace yoink::testing {

class ShopFixture : public ScreensFixture {
 protected:
  void SetUp() override {
    ScreensFixture::SetUp();
    RegisterShopComponents(engine_->Components());
    RegisterRewardsComponents(engine_->Components());
    RegisterSponsoredComponents(engine_->Components());
    Resources& res = engine_->GetResources();
    GameObject* canvas = engine_->GetScene().Find("Canvas");
    shop_ = res.Instantiate("Prefabs/Shop/ShopWithTheme", canvas)->GetComponent<ShopWithTheme>();
    daily_ = res.Instantiate("Prefabs/Rewards/DailyReward", canvas)->GetComponent<DailyRewardPopup>();
    gift_ = res.Instantiate("Prefabs/Rewards/DailyVipReward", canvas)->GetComponent<DailyVIPRewardPopup>();
    ui_->shopWithTheme = &shop_->Object();
    ui_->dailyRewardPopup = &daily_->Object();
    ui_->dailyVipRewardPopup = &gift_->Object();
    themes_ = shop_->GetComponent<ThemeManager>();
    Frames(2);
  }

  // The slot of hand (or theme) `id`.
  ShopItem& HandSlot(int id) { return *shop_->listHandItemSlots.at(size_t(id)); }
  ShopItem& ThemeSlot(int id) { return *shop_->listThemeItemSlots.at(size_t(id)); }
  static std::string SpriteName(const Image* image) { return image && image->GetSprite() ? image->GetSprite().Name() : "none"; }


  ShopWithTheme* shop_ = nullptr;
  ThemeManager* themes_ = nullptr;
  DailyRewardPopup* daily_ = nullptr;
  DailyVIPRewardPopup* gift_ = nullptr;
};

}  // namespace yoink::testing
