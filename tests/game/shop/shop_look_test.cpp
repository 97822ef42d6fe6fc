// Renders the shop (both tabs, in two themes), the gift box mid-opening, the daily
// calendar and the sponsored-campaign panel to <build>/look/shop/ so they can be
// checked by eye, each drawn once when its picture is taken. Each picture must be
// more than a blank fill and show its main widgets inside it, drawn and
// uncovered; nothing may fail to find its sprite.

#include "game/ads/sponsored_campaign_sdk.h"
#include "game/ads/sponsored_campaigns.h"
#include "engine/render/sprite_library.h"
#include "engine/ui/text.h"
#include "tests/game/shop/shop_fixture.h"
#include "tests/game/ui/screen_probes.h"

#include <initializer_list>

namespace yoink::testing {
namespace {

class ShopLook : public ShopFixture {
 protected:
  bool WithRenderer() const override { return true; }
  bool DrawEveryFrame() const override { return false; }

  // Takes the picture <build>/look/shop/NAME.png and probes it: more than a
  // blank fill, each of `widgets` showing.
  void Look(const std::string& name, std::initializer_list<const GameObject*> widgets) {
    const std::string file = (LookDir("shop") / (name + ".png")).string();
    ASSERT_EQ(host_->Screenshot(file), "") << file;
    ScreenProbes probe(*engine_, *host_->GetRenderer());
    EXPECT_TRUE(probe.NotBlank()) << name;
    for (const GameObject* w : widgets) EXPECT_TRUE(probe.Shows(w)) << name;
  }
  static const GameObject* Of(const Component* c) { return c ? &c->Object() : nullptr; }
  // The sponsored-campaign screen's part NAME ("Teaser", "Panel").
  const GameObject* Sponsored(const char* name) {
    GameObject* root = engine_->GetScene().Find("SponsoredCampaign");
    Transform* t = root ? root->GetTransform().Find(name) : nullptr;
    return t ? &t->Owner() : nullptr;
  }
};

TEST_F(ShopLook, ScreensToPng) {
  SectionSettings::SetHandSkinAcquired(2, true);
  SectionSettings::SetHandSkinAcquired(9, true);
  SectionSettings::SetThemeAcquired(2, true);
  shop_->OnOpen(true);
  Seconds(0.3f);
  Look("shop_hands", {Of(shop_->handCategoryBtn.Get()), Of(shop_->themeCategoryBtn.Get()), &HandSlot(2).Object()});
  shop_->OnClickThemeCategory();
  Seconds(0.3f);
  Look("shop_themes", {Of(shop_->themeCategoryBtn.Get()), &ThemeSlot(2).Object()});
  ThemeSlot(2).OnItemButtonClick();  // Night
  Seconds(0.3f);
  Look("shop_themes_night", {Of(shop_->themeCategoryBtn.Get()), &ThemeSlot(2).Object()});
  shop_->OnClickHandCategory();
  Seconds(0.3f);
  Look("shop_hands_night", {Of(shop_->handCategoryBtn.Get()), &HandSlot(9).Object()});
  ThemeSlot(0).OnItemButtonClick();
  shop_->OnClose();

  Progress(3, 3);
  SectionSettings::SetDailyVIPRewardClaimed(true);
  game_->LoadLevel(3, true);
  hud_->OnOpen();
  gift_->Show();
  Seconds(0.8f);
  Look("gift_closed", {gift_->giftTop.Get(), gift_->giftBottom.Get()});
  gift_->OnGiftClicked();
  Seconds(1.6f);
  Look("gift_opening", {gift_->giftBottom.Get()});
  Seconds(3.3f);
  Look("gift_theme_and_skin", {gift_->hintGift.Get(), gift_->skipGift.Get()});
  Seconds(9.0f);
  EXPECT_FALSE(Shown(gift_)) << "the gift box closed by itself";
  hud_->OnClose();

  LocalDateTime day;
  day.year = 2026, day.month = 5, day.day = 10;
  engine_->Preferences()->SetInt("DailyRewardLastDate", 9);
  engine_->Preferences()->SetInt("DailyProcessId", 1);
  engine_->GetClock().Set(day, engine_->GetTime().unscaledTime);
  daily_->OnOpen();
  Seconds(0.8f);
  Look("daily_calendar", {daily_->container.Get(), Of(daily_->btnText.Get())});
  daily_->OnClose();
  Seconds(0.5f);

  config_->useMonetizr = true;
  auto* campaigns = engine_->GetScene().CreateObject("Campaigns")->AddComponent<SponsoredCampaigns>();
  campaigns->hintIcon = Sprite(FindSpriteSource(YOINK_CONTENT_DIR, "Sprites/Shop/Rewards/reward_hint", nullptr), "hint");
  campaigns->skipIcon = Sprite(FindSpriteSource(YOINK_CONTENT_DIR, "Sprites/Shop/Rewards/reward_skip", nullptr), "skip");
  home_->OnOpen();
  Seconds(1.0f);
  ASSERT_NE(campaigns->Sdk(), nullptr);
  Look("sponsored_teaser", {Sponsored("Teaser")});
  campaigns->Sdk()->ShowCampaignNotificationAndEngage({});
  Seconds(0.3f);
  Look("sponsored_panel", {Sponsored("Panel")});

  EXPECT_FALSE(capture_->Contains(LogLevel::Error, "sprite"));
  EXPECT_FALSE(capture_->Contains(LogLevel::Warning, "sprite"));
}

}  // namespace
}  // namespace yoink::testing
