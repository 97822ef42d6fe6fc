// The wait for a rewarded video on the real screens: the checks once a second,
// the no-video view after five of them, the close with its quarter-second delay,
// the action run when a video arrives, and the lose popup's skip going through it.

#include "engine/core/invoker.h"
#include "game/publisher_sdk/orvel_sdk.h"
#include "game/ui/game_play.h"
#include "game/ui/loading_ads_popup.h"
#include "tests/game/ui/screens_fixture.h"

namespace yoink::testing {
namespace {

class LoadingAdsPopupTest : public ScreensFixture {
 protected:
  void SetUp() override {
    ScreensFixture::SetUp();
    Scene& scene = engine_->GetScene();
    GameObject* canvas = scene.Find("Canvas");
    ASSERT_NE(canvas, nullptr);
    GivePopupBackdrop();
    popup_ = engine_->GetResources().Instantiate("Prefabs/UI/LoadingAdsPopup", canvas)->GetComponent<LoadingAdsPopup>();
    ASSERT_NE(popup_, nullptr);
    ui_->loadingAdsPopup = popup_;
    Frames(1);
  }

  void NoVideos() {
    services_->Mediation().SetMode(AdsMode::Never);
    Frames(1);
    ASSERT_FALSE(OrvelMediation::IsRewardedReady());
  }
  void VideosBack() {
    services_->Mediation().SetMode(AdsMode::Ready);
    Frames(1);
  }
  bool Waiting() const { return popup_->Loadding->ActiveInHierarchy() && !popup_->Novideo->ActiveInHierarchy(); }
  bool SaysNoVideo() const { return !popup_->Loadding->ActiveInHierarchy() && popup_->Novideo->ActiveInHierarchy(); }
  bool Backdrop() const { return ui_->panelPopup->Object().ActiveSelf(); }
  bool Polling() const { return engine_->GetInvoker().IsInvoking(*popup_, "CheckAvailableVideoAds"); }

  LoadingAdsPopup* popup_ = nullptr;
};

TEST_F(LoadingAdsPopupTest, FiveChecksWithoutAVideoShowTheNoVideoViewUntilClosed) {
  NoVideos();
  int ran = 0;
  popup_->WaitForVideo([&] { ++ran; });
  EXPECT_TRUE(Shown(popup_));
  EXPECT_TRUE(popup_->isOpen);
  EXPECT_TRUE(Waiting());
  EXPECT_TRUE(Backdrop());
  EXPECT_EQ(popup_->countCheck, 1);  // the first check is made at once

  Seconds(3.5f);
  EXPECT_EQ(popup_->countCheck, 4);
  EXPECT_TRUE(Waiting());

  Seconds(1.0f);
  EXPECT_EQ(popup_->countCheck, 5);
  EXPECT_TRUE(SaysNoVideo());
  EXPECT_FALSE(Polling());
  Seconds(3.0f);  // it stays, and the checks have stopped
  EXPECT_EQ(popup_->countCheck, 5);
  EXPECT_TRUE(Shown(popup_));

  // A video that arrives after the player was told there is none runs nothing.
  VideosBack();
  Seconds(2.0f);
  EXPECT_EQ(ran, 0);

  popup_->OnClose();
  EXPECT_FALSE(popup_->isOpen);
  EXPECT_TRUE(Shown(popup_));  // the close waits a quarter second
  Seconds(0.3f);
  EXPECT_FALSE(Shown(popup_));
  Seconds(0.3f);
  EXPECT_FALSE(Backdrop());
  EXPECT_EQ(ran, 0);
}

TEST_F(LoadingAdsPopupTest, AVideoArrivingClosesThePopupAndRunsTheActionOnce) {
  NoVideos();
  int ran = 0;
  popup_->WaitForVideo([&] { ++ran; });
  Seconds(1.5f);
  EXPECT_EQ(popup_->countCheck, 2);
  VideosBack();
  Seconds(1.0f);
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(popup_->countCheck, 3);
  EXPECT_FALSE(popup_->isOpen);
  EXPECT_FALSE(Polling());
  Seconds(0.6f);
  EXPECT_FALSE(Shown(popup_));
  EXPECT_FALSE(Backdrop());
  Seconds(5.0f);
  EXPECT_EQ(ran, 1);
}

TEST_F(LoadingAdsPopupTest, WithAVideoReadyNothingShowsAndTheActionRunsAtOnce) {
  int ran = 0;
  ASSERT_TRUE(OrvelMediation::IsRewardedReady());
  popup_->WaitForVideo([&] { ++ran; });
  EXPECT_EQ(ran, 1);
  EXPECT_FALSE(Shown(popup_));
  EXPECT_FALSE(popup_->isOpen);
  EXPECT_FALSE(Backdrop());
  popup_->OnOpen();  // the same from a scene control, with no action
  EXPECT_FALSE(Shown(popup_));
}

TEST_F(LoadingAdsPopupTest, ClosingWhenNotOpenDoesNothingAndAReopenedPopupStays) {
  popup_->OnClose();  // never opened
  Frames(30);
  EXPECT_FALSE(Shown(popup_));
  EXPECT_FALSE(Backdrop());
  EXPECT_FALSE(popup_->isOpen);
  EXPECT_FALSE(Polling());

  NoVideos();
  popup_->OnOpen();
  Seconds(5.0f);
  ASSERT_TRUE(SaysNoVideo());
  popup_->OnClose();
  popup_->OnClose();  // a second press during the close's delay
  // Opened again before the first close went through: the new wait keeps it open,
  // back on the waiting view with five fresh checks.
  popup_->OnOpen();
  Seconds(0.6f);
  EXPECT_TRUE(Shown(popup_));
  EXPECT_TRUE(popup_->isOpen);
  EXPECT_TRUE(Waiting());
  EXPECT_TRUE(Backdrop());
  EXPECT_EQ(popup_->countCheck, 1);
  Seconds(4.0f);
  EXPECT_TRUE(SaysNoVideo());
  EXPECT_EQ(popup_->countCheck, 5);
}

TEST_F(LoadingAdsPopupTest, LoseSkipWithoutAVideoWaitsThenPlaysItAndSkipsTheLevel) {
  Progress(7, 7);
  lose_->OnOpen();
  Seconds(1.2f);  // the next button is live after a second
  NoVideos();
  lose_->OnClickNextLevel();
  EXPECT_TRUE(Shown(popup_));
  EXPECT_FALSE(services_->Mediation().State().active);

  VideosBack();
  Seconds(1.1f);
  const HouseAdState& ad = services_->Mediation().State();
  ASSERT_TRUE(ad.active);
  EXPECT_EQ(ad.placement, "SkipLevelOnLossRewarded");
  EXPECT_FALSE(popup_->isOpen);

  FinishVideo();
  Seconds(0.5f);
  EXPECT_EQ(SectionSettings::LastLevel(), 8);
  EXPECT_EQ(game_->currentLevelID, 8);
  EXPECT_FALSE(Shown(lose_));
}

TEST_F(LoadingAdsPopupTest, LoseSkipThatNeverGetsAVideoLeavesTheLevelAlone) {
  Progress(7, 7);
  lose_->OnOpen();
  Seconds(1.2f);
  NoVideos();
  lose_->OnClickNextLevel();
  Seconds(5.0f);
  ASSERT_TRUE(SaysNoVideo());
  popup_->OnClose();
  VideosBack();
  Seconds(2.0f);
  EXPECT_FALSE(services_->Mediation().State().active);
  EXPECT_EQ(SectionSettings::LastLevel(), 7);
  EXPECT_TRUE(Shown(lose_));
}

TEST_F(LoadingAdsPopupTest, HudVideoButtonsWaitForAVideoThenAskForItOnce) {
  // Each HUD button whose video is not loaded yet opens the wait, and the video
  // is asked for once it arrives, under that button's own placement.
  struct Case {
    bool skip;  // the skip button, else the hint button
    const char* placement;
  };
  for (const Case& c : {Case{true, "SkipLevelRewarded"}, Case{false, "HintRewarded"}}) {
    SectionSettings::SetDailyVIPRewardClaimed(true);
    SectionSettings::SetRemainingSkipBonus(0);
    SectionSettings::SetRemainingHintBonus(0);
    Progress(7, 7);
    hud_->OnOpen();
    NoVideos();
    if (c.skip) hud_->OnClickSkipLevel();
    else hud_->OnClickWatchHintVideo();
    EXPECT_TRUE(Waiting()) << c.placement;
    EXPECT_FALSE(services_->Mediation().State().active);
    VideosBack();
    Seconds(1.1f);
    const HouseAdState& ad = services_->Mediation().State();
    ASSERT_TRUE(ad.active) << c.placement;
    EXPECT_EQ(ad.placement, c.placement);
    services_->Mediation().CloseHouseAd();
    Frames(2);
    hud_->OnClose();
  }
}

}  // namespace
}  // namespace yoink::testing
