// Sponsored campaigns with the desktop campaign service: what is registered, the
// rewards a completed campaign pays, and the settings kept out of the log.

#include "engine/ui/button.h"
#include "game/ads/sponsored_campaign_sdk.h"
#include "game/ads/sponsored_campaigns.h"
#include "tests/game/shop/shop_fixture.h"

#include <fstream>
#include <iterator>

namespace yoink::testing {
namespace {

class SponsoredTest : public ShopFixture {
 protected:
  // Remote configuration arrives (it sets the switch), then the campaigns start.
  SponsoredCampaigns* Launch(bool useMonetizr) {
    services_->AnswerConsent(true);
    Seconds(1.0f);
    // Written only after consent and a second of running have let the configuration arrive,
    // otherwise the arriving value would replace the one the test asks for.
    config_->useMonetizr = useMonetizr;
    GameObject* obj = engine_->GetScene().CreateObject("Campaigns");
    // The object stays inactive while the component is added, so hintIcon is in place before
    // activation starts the campaigns.
    obj->SetActive(false);
    SponsoredCampaigns* c = obj->AddComponent<SponsoredCampaigns>();
    c->hintIcon = shop_->GetHand(0)->openedHandSprite;
    obj->SetActive(true);
    Frames(2);
    return c;
  }
  // Reads the key from the game's own settings file when the test runs, so the log search always
  // uses the configured value. A missing or malformed file makes the parse throw and fails the
  // test.
  std::string ApiKey() const {
    std::ifstream in(std::string(YOINK_CONTENT_DIR) + "/Catalogues/SponsoredSettings.json");
    return nlohmann::json::parse(std::string(std::istreambuf_iterator<char>(in), {}))["apiKey"].get<std::string>();
  }
};

TEST_F(SponsoredTest, OffRegistersNothingAndReadsNoAdvertisingId) {
  SponsoredCampaigns* c = Launch(false);
  // Shows that the configuration did arrive, so the missing SDK is due to the switch and not to an
  // early check.
  ASSERT_TRUE(config_->isInitialized);
  EXPECT_EQ(c->Sdk(), nullptr);
  EXPECT_EQ(c->Object().GetComponent<SponsoredCampaignSdk>(), nullptr);
  EXPECT_FALSE(capture_->Contains("[MONETIZR]"));
}

TEST_F(SponsoredTest, OnRegistersHintSkipAndOneSkinAndShowsTheTeaser) {
  SponsoredCampaigns* c = Launch(true);
  ASSERT_NE(c->Sdk(), nullptr);
  SponsoredCampaignSdk& sdk = *c->Sdk();
  EXPECT_TRUE(capture_->Contains("[MONETIZR] Initialization complete"));
  // The order matters to the checks below: hint first, skip second, and the skin last, so it can
  // drop out without moving the others.
  ASSERT_EQ(sdk.Rewards().size(), 3u);
  EXPECT_EQ(sdk.Rewards()[0].title, "Hint");
  EXPECT_EQ(sdk.Rewards()[1].title, "Skip");
  EXPECT_EQ(sdk.Rewards()[2].title, "Hand Skin");
  ASSERT_TRUE(c->randomHandSkin);
  // The skin is drawn from those the player does not own yet.
  EXPECT_FALSE(c->randomHandSkin->unlocked);
  EXPECT_EQ(sdk.Rewards()[2].icon, c->randomHandSkin->openedHandSprite);
  EXPECT_TRUE(sdk.TeaserVisible());
  EXPECT_EQ(sdk.AdvertisingId(), "");
  EXPECT_TRUE(sdk.LimitAdTracking());
  const std::string key = ApiKey();
  // Goes through every captured line, and a failure prints the line that contained the key.
  for (const LogLine& l : capture_->Lines()) EXPECT_EQ(l.text.find(key), std::string::npos) << l.text;
}

TEST_F(SponsoredTest, NoSkinToDrawRegistersOnlyHintAndSkip) {
  // Must come before Launch, since the skin is drawn while the campaigns start.
  for (HandItem& h : shop_->handList) h.unlocked = true;
  SponsoredCampaigns* c = Launch(true);
  ASSERT_NE(c->Sdk(), nullptr);
  EXPECT_EQ(c->Sdk()->Rewards().size(), 2u);
  EXPECT_FALSE(c->randomHandSkin);
}

TEST_F(SponsoredTest, ACompletedCampaignPaysEveryRewardOnce) {
  // The home screen has to be open first, because the messages about UI visibility and sound are
  // logged only there.
  home_->OnOpen();
  SponsoredCampaigns* c = Launch(true);
  SponsoredCampaignSdk& sdk = *c->Sdk();
  const int skin = c->randomHandSkin->ID;
  sdk.ShowCampaignNotificationAndEngage({});
  EXPECT_TRUE(sdk.PanelVisible());
  EXPECT_TRUE(capture_->Contains("[MONETIZR] UI visible: True")) << "on the home screen";
  EXPECT_TRUE(capture_->Contains("[MONETIZR] Sound switch: False"));
  bool completed = false;
  sdk.SkipCampaign();
  // The first showing is skipped and must leave the bonus at 0, so the 1 checked later can come
  // only from the completed second showing.
  EXPECT_EQ(SectionSettings::RemainingHintBonus(), 0) << "a skipped campaign pays nothing";
  sdk.ShowCampaignNotificationAndEngage([&](bool done) { completed = done; });
  sdk.CompleteCampaign();
  EXPECT_TRUE(completed);
  EXPECT_FALSE(sdk.PanelVisible());
  EXPECT_EQ(SectionSettings::RemainingHintBonus(), 1);
  EXPECT_EQ(SectionSettings::RemainingSkipBonus(), 1);
  EXPECT_TRUE(SectionSettings::HandSkinAcquired(skin));
  EXPECT_NE(SectionSettings::HandSkinSelected(), skin) << "the skin is not put on";
  ASSERT_NE(LastEvent("Monetizr_HintCollected"), nullptr);
  // The event carries the number of campaign hints collected before this one, so the first
  // completion sends 0 and the next sends 1.
  EXPECT_EQ(LastEvent("Monetizr_HintCollected")->value, 0) << "the first campaign hint ever";
  EXPECT_EQ(LastEvent("Monetizr_HandSkinCollected")->value, skin);
  EXPECT_TRUE(capture_->Contains("[MONETIZR] Hand skin collected: " + std::to_string(skin)));

  sdk.ShowCampaignNotificationAndEngage({});
  sdk.CompleteCampaign();
  // Paying again sets the hint bonus to the same 1, while the collected counter behind the event
  // goes on rising.
  EXPECT_EQ(SectionSettings::RemainingHintBonus(), 1) << "a flag, not a count";
  EXPECT_EQ(LastEvent("Monetizr_HintCollected")->value, 1);
  EXPECT_EQ(LastEvent("Monetizr_SkipCollected")->value, 1);
}

TEST_F(SponsoredTest, TheTeaserButtonOpensThePanel) {
  SponsoredCampaigns* c = Launch(true);
  GameObject* ui = engine_->GetScene().Find("SponsoredCampaign");
  ASSERT_NE(ui, nullptr);
  Transform* teaser = ui->GetTransform().Find("Teaser");
  ASSERT_NE(teaser, nullptr);
  // Clicks the button found in the scene, so the path from the teaser to the panel is tested as
  // well, not just the SDK call.
  teaser->Owner().GetComponent<Button>()->Click();
  EXPECT_TRUE(c->Sdk()->PanelVisible());
  EXPECT_FALSE(capture_->Contains("[MONETIZR] UI visible")) << "away from the home screen nothing is said";
}

// The first key is 40 letters plus 3 symbols, 43 in all, and shows that a hyphen, an underscore
// and a digit are accepted. The second is one character short. The third has the right length but
// fails on the plus sign, which belongs to ordinary base64 and not to the URL-safe alphabet.
TEST(SponsoredSdk, TheKeyMustBe43UrlSafeCharacters) {
  EXPECT_TRUE(SponsoredCampaignSdk::IsValidApiKey(std::string(40, 'a') + "-_9"));
  EXPECT_FALSE(SponsoredCampaignSdk::IsValidApiKey(std::string(42, 'a')));
  EXPECT_FALSE(SponsoredCampaignSdk::IsValidApiKey(std::string(42, 'a') + "+"));
}

}  // namespace
}  // namespace yoink::testing
