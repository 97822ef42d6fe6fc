// The in-level HUD: paying for skips and hints with a free bonus or a video, the
// buttons' Play-only rule, the hint button on the first levels, the daily gift box
// and the greyed video buttons; the bonus bar's slots.

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/dark_mode/dark_mode_tutorial.h"
#include "game/flow/level_content.h"
#include "game/ui/bonus_progression_bar.h"
#include "tests/game/ui/screens_fixture.h"

namespace yoink::testing {
namespace {

// Stands in for the daily gift box: counts its openings.
class GiftBoxProbe : public Component {
  YOINK_COMPONENT(GiftBoxProbe)
 public:
  static void Describe(TypeBuilder<GiftBoxProbe>& t) { t.Method("OnOpen", &GiftBoxProbe::OnOpen); }
  void OnOpen() { ++opened; }
  int opened = 0;
};

class Hud : public ScreensFixture {
 protected:
  void OpenAt(int level) {
    SectionSettings::SetDailyVIPRewardClaimed(true);
    Progress(level, level);
    hud_->OnOpen();
  }
};

TEST_F(Hud, FreeSkipWinsWithoutVideoAndCountsEarlierFreeSkips) {
  for (int earlier : {0, 3}) {
    OpenAt(5);
    SectionSettings::SetRemainingSkipBonus(1);
    SectionSettings::SetDailySkipUsed(earlier);
    hud_->OnClickSkipLevel();
    EXPECT_EQ(SectionSettings::RemainingSkipBonus(), 0);
    EXPECT_EQ(SectionSettings::DailySkipUsed(), earlier + 1);
    ASSERT_NE(LastEvent("DailySkipUsed"), nullptr);
    EXPECT_EQ(LastEvent("DailySkipUsed")->value, earlier);
    EXPECT_EQ(ui_->currentState, UIController::State::None) << "the level is won at once";
  }
  EXPECT_FALSE(capture_->Contains("ShowReward"));
}

TEST_F(Hud, SkipWithoutBonusWinsOnlyOnceTheVideoPays) {
  OpenAt(5);
  SectionSettings::SetRemainingSkipBonus(0);
  hud_->OnClickSkipLevel();
  EXPECT_TRUE(capture_->Contains("ShowReward SkipLevelRewarded"));
  EXPECT_EQ(ui_->currentState, UIController::State::Play);
  FinishVideo();
  EXPECT_EQ(ui_->currentState, UIController::State::None);
  EXPECT_EQ(EventCount("DailySkipUsed"), 0);
}

TEST_F(Hud, ButtonsDoNothingOutsidePlay) {
  OpenAt(9);
  ui_->currentState = UIController::State::None;
  SectionSettings::SetRemainingSkipBonus(1);
  SectionSettings::SetRemainingHintBonus(1);
  hud_->OnClickSkipLevel();
  hud_->OnClickWatchHintVideo();
  hud_->OnClickAnchorPointReward();
  hud_->OnClickSelectLevel();
  EXPECT_EQ(SectionSettings::RemainingSkipBonus(), 1);
  EXPECT_EQ(SectionSettings::RemainingHintBonus(), 1);
  EXPECT_FALSE(capture_->Contains("ShowReward"));
  EXPECT_TRUE(Shown(hud_));
}

TEST_F(Hud, AHintIsBoughtOncePerLevel) {
  OpenAt(5);
  GameObject* hint = ui_->hintObj;
  ASSERT_TRUE(hint->ActiveInHierarchy());
  hud_->OnClickWatchHintVideo();
  FinishVideo();
  EXPECT_FALSE(hint->ActiveSelf()) << "the hint holders go away: no second hint";

  hint->SetActive(true);
  SectionSettings::SetRemainingHintBonus(1);
  hud_->OnClickWatchHintVideo();
  EXPECT_FALSE(hint->ActiveSelf());
  EXPECT_EQ(SectionSettings::RemainingHintBonus(), 0);
  ASSERT_NE(LastEvent("DailyHintUsed"), nullptr);
  EXPECT_EQ(LastEvent("DailyHintUsed")->value, 0);
}

TEST_F(Hud, CounterHintButtonHiddenOnLevelsOneAndTwo) {
  for (int level : {1, 2, 3}) {
    hud_->btnHintWithImage->Object().SetActive(true);
    OpenAt(level);
    EXPECT_EQ(hud_->btnHintWithImage->Object().ActiveSelf(), level > 2) << "level " << level;
    EXPECT_TRUE(hud_->btnSkipWithImage->Object().ActiveSelf());
    hud_->OnClose();
  }
}

TEST_F(Hud, BadgesFollowTheHeldBonus) {
  SectionSettings::SetRemainingSkipBonus(1);
  SectionSettings::SetRemainingHintBonus(0);
  OpenAt(5);
  Seconds(0.6f);
  EXPECT_FALSE(hud_->skipRVIcon->ActiveSelf());
  // Grown in, then breathing between 1 and 1.1.
  EXPECT_GE(hud_->skipCounterIcon->GetTransform().LocalScale().x, 0.999f);
  EXPECT_LE(hud_->skipCounterIcon->GetTransform().LocalScale().x, 1.101f);
  EXPECT_TRUE(hud_->hintRVIcon->ActiveSelf());
}

TEST_F(Hud, GiftBoxOpensOnceADaySecondAfterTheHud) {
  GameObject* box = engine_->GetScene().CreateObject("DailyGiftBox");
  auto* probe = box->AddComponent<GiftBoxProbe>();
  ui_->dailyVipRewardPopup = box;
  SectionSettings::SetDailyVIPRewardClaimed(false);
  Progress(5, 5);
  hud_->OnOpen();
  EXPECT_TRUE(SectionSettings::DailyVIPRewardClaimed()) << "claimed at once";
  Seconds(0.5f);
  hud_->OnClose();
  hud_->OnOpen();  // again before the box appeared
  EXPECT_EQ(probe->opened, 0);
  Seconds(0.6f);
  EXPECT_EQ(probe->opened, 1);
  Seconds(2.0f);
  EXPECT_EQ(probe->opened, 1);
}

TEST_F(Hud, GreyedVideoButtonsChangeOnlyTheirNormalColour) {
  const ColorBlock before = hud_->btnSkipWithImage->Colors();
  hud_->GrayRVButton(true);
  const ColorBlock grey = hud_->btnSkipWithImage->Colors();
  EXPECT_FLOAT_EQ(grey.normalColor.r, 0.5f);
  EXPECT_FLOAT_EQ(grey.normalColor.a, 1.0f);
  EXPECT_EQ(grey.pressedColor, before.pressedColor);
  EXPECT_FLOAT_EQ(hud_->btnHintAnimated->Colors().normalColor.g, 0.5f);
  EXPECT_TRUE(capture_->Contains("[DEBUG] GrayRVButton gameplay : True"));
  hud_->GrayRVButton(false);
  EXPECT_FLOAT_EQ(hud_->btnSkipWithImage->Colors().normalColor.r, 1.0f);
}

TEST_F(Hud, BonusBarMarksStepsDoneLockedAndTheBonusLast) {
  BonusProgressionBar& bar = *hud_->bonusProgressionBar;
  ASSERT_EQ(bar.checkSlots.size(), 5u);
  bar.UpdateBar(1);
  EXPECT_EQ(bar.checkSlots[0]->GetSprite(), bar.doneCheckSprite);
  EXPECT_EQ(bar.checkSlots[1]->GetSprite(), bar.doneCheckSprite);
  EXPECT_EQ(bar.checkSlots[2]->GetSprite(), bar.lockedCheckSprite);
  EXPECT_EQ(bar.checkSlots[3]->GetSprite(), bar.lockedCheckSprite);
  EXPECT_EQ(bar.checkSlots[4]->GetSprite(), bar.bonusCheckSprite);
  bar.DisableBar();
  EXPECT_FALSE(bar.bar->ActiveSelf());
  EXPECT_FALSE(bar.checkGroup->ActiveSelf());
}

}  // namespace
}  // namespace yoink::testing

namespace yoink::testing {
namespace {

TEST_F(Hud, DarkModeTutorialDimsAndHoldsTheLevelUntilClosed) {
  OpenAt(5);
  game_->LoadLevel(5, true);
  ASSERT_TRUE(game_->currentLevel);
  game_->currentLevel->BlockLv = false;
  hud_->OpenDarkModeTutorial();
  ASSERT_TRUE(hud_->darkModeTutoPanel->ActiveInHierarchy());
  EXPECT_TRUE(game_->currentLevel->BlockLv);
  auto* tutorial = hud_->darkModeTutoPanel->GetComponent<DarkModeTutorial>();
  ASSERT_NE(tutorial, nullptr);
  Seconds(1.1f);
  EXPECT_NEAR(hud_->darkModeTutoPanel->GetComponent<Image>()->GetColor().a, 0.7f, 1e-3f) << "its own image dims";
  EXPECT_TRUE(tutorial->skeletonAnimation->ActiveSelf());
  EXPECT_FALSE(capture_->Contains(LogLevel::Error, "ActivateFade"));
  hud_->CloseDarkModeTutorial();
  EXPECT_FALSE(hud_->darkModeTutoPanel->ActiveSelf());
  EXPECT_FALSE(game_->currentLevel->BlockLv);
}

}  // namespace
}  // namespace yoink::testing
