// Renders the shop (both tabs, in two themes), the gift box mid-opening, the daily
// calendar and the sponsored-campaign panel to <tmp>/yoink-look/shop/ so they can
// be checked by eye, and checks that they draw with no sprite error.

#include "game/ads/sponsored_campaign_sdk.h"
#include "game/ads/sponsored_campaigns.h"
#include "engine/render/sprite_library.h"
#include "tests/game/shop/shop_fixture.h"

namespace yoink::testing {
namespace {

class ShopLook : public ShopFixture {
 protected:
  bool WithRenderer() const override { return true; }
};

TEST_F(ShopLook, ScreensToPng) {
  SectionSettings::SetHandSkinAcquired(2, true);
  SectionSettings::SetHandSkinAcquired(9, true);
  SectionSettings::SetThemeAcquired(2, true);
  shop_->OnOpen(true);
  Seconds(0.3f);
  Look("shop_hands");
  shop_->OnClickThemeCategory();
  Seconds(0.3f);
  Look("shop_themes");
  ThemeSlot(2).OnItemButtonClick();  // Night
  Seconds(0.3f);
  Look("shop_themes_night");
  shop_->OnClickHandCategory();
  Seconds(0.3f);
  Look("shop_hands_night");
  ThemeSlot(0).OnItemButtonClick();
  shop_->OnClose();

  Progress(3, 3);
  SectionSettings::SetDailyVIPRewardClaimed(true);
  game_->LoadLevel(3, true);
  hud_->OnOpen();
  gift_->Show();
  Seconds(0.8f);
  Look("gift_closed");
  gift_->OnGiftClicked();
  Seconds(1.6f);
  Look("gift_opening");
  Seconds(3.3f);
  Look("gift_theme_and_skin");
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
  Look("daily_calendar");
  daily_->OnClose();
  Seconds(0.5f);

  config_->useMonetizr = true;
  auto* campaigns = engine_->GetScene().CreateObject("Campaigns")->AddComponent<SponsoredCampaigns>();
  campaigns->hintIcon = Sprite(FindSpriteSource(YOINK_CONTENT_DIR, "Sprites/Shop/Rewards/reward_hint", nullptr), "hint");
  campaigns->skipIcon = Sprite(FindSpriteSource(YOINK_CONTENT_DIR, "Sprites/Shop/Rewards/reward_skip", nullptr), "skip");
  home_->OnOpen();
  Seconds(1.0f);
  ASSERT_NE(campaigns->Sdk(), nullptr);
  Look("sponsored_teaser");
  campaigns->Sdk()->ShowCampaignNotificationAndEngage({});
  Seconds(0.3f);
  Look("sponsored_panel");

  EXPECT_FALSE(capture_->Contains(LogLevel::Error, "sprite"));
  EXPECT_FALSE(capture_->Contains(LogLevel::Warning, "sprite"));
}

}  // namespace
}  // namespace yoink::testing
