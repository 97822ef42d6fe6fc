// Dark levels: a dark level loaded from the dark page is darkened (cover and
// halos, frozen until the cover is down), the cover lifts with the HUD and the
// halos follow a second later; a won dark level opens the next dark level and
// leaves the classic progress alone; replays and bonus slots in the dark.

#include "engine/ui/image.h"
#include "game/dark_mode/dark_mode_tutorial.h"
#include "game/hand/drag_hand.h"
#include "tests/game/dark_mode/dark_fixture.h"

namespace yoink {
namespace {

using testing::DarkFixture;

TEST_F(DarkFixture, ADarkLevelIsFrozenWhileTheCoverFadesInThenPlayable) {
  PlayDark(1);
  Frames(2);
  ASSERT_NE(Level(), nullptr);
  EXPECT_TRUE(Level()->BlockLv);
  EXPECT_TRUE(cover_->Object().ActiveSelf());
  Seconds(0.5f);
  EXPECT_TRUE(Level()->BlockLv);
  EXPECT_LT(cover_->GetColor().a, 1.0f);
  Seconds(0.6f);
  EXPECT_FLOAT_EQ(cover_->GetColor().a, 1.0f);
  EXPECT_FALSE(Level()->BlockLv);
  // One halo on the hand, one on the level's first offWin object (the target).
  ASSERT_TRUE(dark_->handHalo);
  ASSERT_TRUE(dark_->targetHalo);
  EXPECT_EQ(dark_->handHalo->Parent()->Name(), "Hand");
  EXPECT_EQ(dark_->targetHalo->Parent()->Name(), "target");
}

// Next from one dark level to the next: the level before is still in the scene
// for the frame in which the new one is darkened, with a hand of its own.
TEST_F(DarkFixture, TheHalosLightTheNewLevelsHandAfterNext) {
  PlayDark(1);
  Seconds(1.2f);
  game_->DeactivateDarkMode();  // the HUD closed for the win popup
  SectionSettings::SetCurrentDarkLevel(3);
  game_->NextLevel();
  Frames(3);
  ASSERT_TRUE(dark_->handHalo) << "the halo went with the old level's hand";
  EXPECT_EQ(dark_->handHalo->Parent()->Parent(), game_->currentLevelPrefab.Get());
  // Both halos are the cover's lights.
  ASSERT_EQ(darkCover_->lights.size(), 2u);
  EXPECT_EQ(darkCover_->lights[0].Get(), dark_->handHalo.Get());
  EXPECT_EQ(darkCover_->lights[1].Get(), dark_->targetHalo.Get());
  dark_->DestroyHalos();
  EXPECT_TRUE(darkCover_->lights.empty());
}

TEST_F(DarkFixture, AClassicLevelIsNotDarkened) {
  SectionSettings::SetDarkModeEnabled(false);
  game_->LoadLevel(1, true);
  Seconds(1.5f);
  EXPECT_FALSE(cover_->Object().ActiveSelf());
  EXPECT_FALSE(dark_->handHalo);
}

TEST_F(DarkFixture, LiftingTheDarknessClearsTheCoverAtOnceAndTheHalosASecondLater) {
  PlayDark(1);
  Seconds(1.2f);
  game_->DeactivateDarkMode();
  Frames(1);
  EXPECT_FLOAT_EQ(cover_->GetColor().a, 0.0f);
  Seconds(0.9f);
  EXPECT_TRUE(dark_->handHalo);
  Seconds(0.2f);
  EXPECT_FALSE(dark_->handHalo);
  EXPECT_FALSE(dark_->targetHalo);
}

TEST_F(DarkFixture, DarkeningAgainWithinTheSecondKeepsTheHalos) {
  PlayDark(1);
  Seconds(1.2f);
  dark_->DeactivateDarkModeOnLevel();
  Seconds(0.5f);
  dark_->ActivateDarkModeOnLevel();
  Seconds(1.0f);
  EXPECT_TRUE(dark_->handHalo);
  EXPECT_TRUE(dark_->targetHalo);
}

TEST_F(DarkFixture, TheFadeOutTakesATenthOfASecondWhateverTheFadeTimeAndFreesTheLevel) {
  dark_->fadeDuration = 3.0f;
  PlayDark(1);
  Seconds(3.2f);
  Level()->BlockLv = true;
  dark_->FadeInOut(false);
  Seconds(0.05f);
  EXPECT_GT(cover_->GetColor().a, 0.0f);
  EXPECT_TRUE(Level()->BlockLv);
  Seconds(0.1f);
  EXPECT_FLOAT_EQ(cover_->GetColor().a, 0.0f);
  EXPECT_FALSE(Level()->BlockLv);
}

TEST_F(DarkFixture, ALevelWithoutATargetSaysSoAndStillPlays) {
  PlayDark(2);
  Seconds(1.2f);
  EXPECT_TRUE(capture_->Contains(LogLevel::Error, "DARKMODE: Can't find target"));
  EXPECT_TRUE(dark_->targetHalo);  // made without a parent
  EXPECT_FALSE(Level()->BlockLv);
}

TEST_F(DarkFixture, AWonDarkLevelOpensTheNextDarkLevelAndLeavesTheClassicProgress) {
  SectionSettings::SetCurrentLevel(12);
  SectionSettings::SetLastLevel(12);
  PlayDark(1);
  DarkModeController::OnDarkLevelWon();
  EXPECT_EQ(SectionSettings::CurrentDarkLevel(), 2);
  EXPECT_EQ(SectionSettings::LastDarkLevel(), 1);
  EXPECT_EQ(SectionSettings::LastLevel(), 12);
  EXPECT_EQ(SectionSettings::CurrentLevel(), 12);
  // Next plays dark level 2; replay after the win plays the one just won.
  game_->NextLevel();
  EXPECT_EQ(Loaded(), "Level_lv2");
  game_->currentLevelID = 1;
  game_->RePlayOnWin();
  EXPECT_EQ(Loaded(), "Level_lv1");
  EXPECT_EQ(SectionSettings::CurrentDarkLevel(), 1);
  // Winning an older dark level does not lower the passed mark.
  SectionSettings::SetLastDarkLevel(9);
  DarkModeController::OnDarkLevelWon();
  EXPECT_EQ(SectionSettings::LastDarkLevel(), 9);
}

TEST_F(DarkFixture, TheLastDarkLevelStaysTheLastAndItsReplayReplaysIt) {
  PlayDark(780);
  DarkModeController::OnDarkLevelWon();
  EXPECT_EQ(SectionSettings::CurrentDarkLevel(), 780);
  game_->RePlayOnWin();
  EXPECT_EQ(game_->currentLevelID, 780);
  EXPECT_EQ(Loaded(), "Level_lv799");
}

TEST_F(DarkFixture, DarkLevelsGetNoBonusLevels) {
  config_->bonusLevels = 1;
  PlayDark(8);
  EXPECT_EQ(Loaded(), "Level_lv8");
  EXPECT_FALSE(SectionSettings::BonusLevelEnabled());
}

TEST_F(DarkFixture, ReplayingAWonOrLostBonusPlaysThatBonusAgain) {
  config_->bonusLevels = 1;
  SectionSettings::SetDarkModeEnabled(false);
  game_->LoadLevel(8, true);
  ASSERT_EQ(Loaded(), "Maze_lv1");
  game_->RePlayOnWin();
  EXPECT_EQ(Loaded(), "Maze_lv1");
  EXPECT_EQ(game_->currentLevelID, 8);
  game_->RePlayOnLose();
  EXPECT_EQ(Loaded(), "Maze_lv1");
  // Going on after it plays the level itself.
  game_->NextLevel();
  EXPECT_EQ(Loaded(), "Level_lv8");
}

TEST_F(DarkFixture, TheSnapDotsSwitchPlaysTheSnapDotsCycle) {
  config_->bonusLevels = 1;
  config_->useSnapDotsLevels = true;
  SectionSettings::SetDarkModeEnabled(false);
  for (const char* want : {"SnapDots_lv1", "SnapDots_lv2", "SnapDots_lv3", "SnapDots_lv1"}) {
    SectionSettings::SetBonusLevelEnabled(false);
    game_->LoadLevel(8, true);
    EXPECT_EQ(Loaded(), want);
  }
  game_->RePlayOnWin();  // the bonus just won comes round again
  EXPECT_EQ(Loaded(), "SnapDots_lv1");
}

TEST(BlackTransparencyScaler, PulsesFromClearToHalfAndBackEveryTwoDurations) {
  struct Case {
    double t;
    float alpha;
  };
  for (const Case& c : {Case{0, 0}, Case{1, 0.5f}, Case{2, 0}, Case{3, 0.5f}, Case{10, 0}, Case{11, 0.5f}, Case{0.5, 0.25f}, Case{1.5, 0.25f}})
    EXPECT_NEAR(BlackTransparencyScaler::AlphaAt(c.t, 1.0f), c.alpha, 1e-4f) << "t=" << c.t;
  EXPECT_NEAR(BlackTransparencyScaler::AlphaAt(2.0, 2.0f), 0.5f, 1e-4f);
}

TEST_F(DarkFixture, TheTutorialDimsToSeventyPercentThenShowsTheHand) {
  GameObject* panel = engine_->GetScene().CreateObject("Panel");
  auto* image = panel->AddComponent<Image>();
  auto* tuto = panel->AddComponent<DarkModeTutorial>();
  GameObject* hand = engine_->GetScene().CreateObject("PointingHand", panel);
  hand->SetActive(false);
  tuto->skeletonAnimation = hand;
  Frames(1);
  tuto->ActivateFade(true, nullptr);
  EXPECT_FLOAT_EQ(image->GetColor().a, 0.0f);
  Seconds(0.5f);
  EXPECT_FALSE(hand->ActiveSelf());
  Seconds(0.6f);
  EXPECT_NEAR(image->GetColor().a, 0.7f, 1e-4f);
  EXPECT_EQ(image->GetColor().r, 0.0f);
  EXPECT_TRUE(hand->ActiveSelf());
}

}  // namespace
}  // namespace yoink
