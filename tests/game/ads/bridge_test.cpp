// Bridge and AdsManager on a real engine with the publisher services and house ads:
// level labels, milestones, paid-video counting and the once-only reward callback.

#include "game/ads/ads_manager.h"
#include "game/ads/bridge.h"

#include "game/publisher_sdk/orvel_sdk.h"
#include "tests/game/publisher_sdk/services_fixture.h"

namespace yoink::testing {
namespace {

// Puts a Bridge and an AdsManager on one object and judges them by what they leave behind:
// analytics events, attribution tokens, keys in the store and captured log lines. SetUp installs
// the services and answers consent before it adds the two components, then steps two frames.
// Requests go in through bridge_ or ads_, the test plays the viewer by finishing or closing the
// house ad, and the rewarded-video results are read after more frames have run.
class BridgeTest : public ServicesFixture {
 protected:
  void SetUp() override {
    ServicesFixture::SetUp();
    PublisherBoot boot;
    boot.adsMode = AdsMode::Ready;
    services_ = &Install(boot);
    services_->AnswerConsent(true);
    GameObject* o = engine_->GetScene().CreateObject("Services");
    bridge_ = o->AddComponent<Bridge>();
    ads_ = o->AddComponent<AdsManager>();
    Frames(2);
  }
  // Needs at least one event already sent, because it takes the back of the list without checking
  // for an empty one.
  const AnalyticsEvent& LastEvent() { return services_->Analytics().Events().back(); }
  // One paid rewarded video through the bridge.
  void PaidVideo(int* runs) {
    bridge_->ShowReward([runs] { ++*runs; }, "HintRewarded");
    services_->Mediation().FinishHouseAd();
    Frames(2);
  }

  PublisherServices* services_ = nullptr;
  // Both components live on the "Services" object. Once a test destroys that object, neither
  // pointer may be followed.
  Bridge* bridge_ = nullptr;
  AdsManager* ads_ = nullptr;
};

using BridgeEvents = BridgeTest;
using AdsManagerRewards = BridgeTest;

TEST_F(BridgeEvents, LevelLabels) {
  struct Case { int lv; bool bonus; const char* lastBonus; const char* label; };
  // Plain levels are padded to two digits, so 5 gives "05". Bonus labels keep the bare number and
  // add the stored bonus name, or "Maze1" when none is stored.
  const Case cases[] = {{5, false, nullptr, "05"}, {12, false, nullptr, "12"}, {8, true, "Dots3", "8_Dots3"},
                        {8, true, nullptr, "8_Maze1"}};
  for (const Case& c : cases) {
    SectionSettings::SetBonusLevelEnabled(c.bonus);
    // The last row needs the key to be absent, so it wipes the store and then sets the bonus
    // switch again in case that went too.
    if (c.lastBonus) store_->SetString("LastBonusLevel", c.lastBonus);
    else store_->DeleteAll(), SectionSettings::SetBonusLevelEnabled(c.bonus);
    bridge_->SendEventLevelComplete(c.lv);
    EXPECT_EQ(LastEvent().name, c.label);
    EXPECT_EQ(LastEvent().status, LevelStatus::Complete);
    EXPECT_TRUE(capture_->Contains(std::string("LevelComplete ") + c.label));
  }
  SectionSettings::SetBonusLevelEnabled(false);
  bridge_->SendEventLoadLevel(7);
  EXPECT_EQ(LastEvent().status, LevelStatus::Start);
  EXPECT_EQ(LastEvent().name, "07");
  bridge_->SendEventLevelFail(30);
  EXPECT_EQ(LastEvent().status, LevelStatus::Fail);
  EXPECT_EQ(LastEvent().score, -1);
  EXPECT_TRUE(capture_->Contains("Load 07"));
  EXPECT_TRUE(capture_->Contains("Fail 30"));
}

TEST_F(BridgeEvents, LevelMilestonesOnExactLevelsOnly) {
  // 759 and 761 surround 760, so a range check in place of an exact match would show up as extra
  // tokens.
  for (int lv : {759, 760, 761, 800, 10}) bridge_->SendEventLevelComplete(lv);
  EXPECT_EQ(services_->Analytics().AttributionTokens(), (std::vector<std::string>{"lvl115", "lvl100"}));
}

TEST_F(BridgeEvents, RewardedMilestoneAtFifteenthPaidVideoNotSixteenth) {
  // Starting from 13, the three videos bring the counter to 14, 15 and 16, which puts the
  // milestone on the middle one.
  store_->SetInt("NbWatchedRV", 13);
  int runs = 0;
  PaidVideo(&runs);  // 14th
  EXPECT_TRUE(services_->Analytics().AttributionTokens().empty());
  PaidVideo(&runs);  // 15th
  EXPECT_EQ(services_->Analytics().AttributionTokens(), std::vector<std::string>{"rwd100"});
  PaidVideo(&runs);  // 16th
  EXPECT_EQ(services_->Analytics().AttributionTokens().size(), 1u);
  EXPECT_EQ(store_->GetInt("NbWatchedRV"), 16);
  EXPECT_EQ(runs, 3);
  EXPECT_EQ(capture_->Count("Rewarded OK"), 3u);
  EXPECT_TRUE(capture_->Contains("ShowReward HintRewarded"));
}

TEST_F(AdsManagerRewards, ClosedVideoRunsNeitherCounterNorCallback) {
  int runs = 0;
  bridge_->ShowReward([&] { ++runs; }, "SkipLevelOnLossRewarded");
  // Without an ad on screen, closing it would prove nothing and the zero counts below would pass
  // anyway.
  ASSERT_TRUE(services_->Mediation().State().active);
  services_->Mediation().CloseHouseAd();
  // Leaves time for a late reward to arrive before its absence is checked.
  Seconds(0.5f);
  EXPECT_EQ(runs, 0);
  EXPECT_FALSE(store_->HasKey("NbWatchedRV"));
  EXPECT_FALSE(capture_->Contains("Rewarded OK"));
}

TEST_F(AdsManagerRewards, ReplacedPendingCallbackAndOneRunPerRequest) {
  int first = 0, second = 0;
  // Counts a call with either argument, so the final zero also rules out a call with false when
  // the ad is closed.
  ads_->ShowRewardedAd([&](bool) { ++first; }, "HintRewarded");
  services_->Mediation().CloseHouseAd();
  Frames(2);
  ads_->ShowRewardedAd([&](bool ok) { second += ok; }, "HintRewarded");
  services_->Mediation().FinishHouseAd();
  Frames(2);
  // A second reward reported for the same request finds nothing pending.
  OrvelMediation::Callbacks().OnRewardReceived("house-rewarded", OrvelReward{"reward", 1}, OrvelAdInfo{});
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

TEST_F(AdsManagerRewards, OnlyTheLiveInstanceAsksToQuit) {
  GameObject* dup = engine_->GetScene().CreateObject("Dup");
  dup->AddComponent<AdsManager>();
  // A Ref turns false once its object is destroyed, which a raw pointer could not show.
  Ref<GameObject> dupRef(dup);
  Frames(1);
  EXPECT_FALSE(dupRef);
  EXPECT_FALSE(engine_->QuitRequested());
  EXPECT_EQ(AdsManager::instance, ads_);
  // The Bridge shares this object, so its instance must be cleared as well.
  engine_->GetScene().Destroy(&ads_->Object());
  Frames(1);
  EXPECT_TRUE(engine_->QuitRequested());
  EXPECT_EQ(AdsManager::instance, nullptr);
  EXPECT_EQ(Bridge::instance(), nullptr);
}

}  // namespace
}  // namespace yoink::testing
