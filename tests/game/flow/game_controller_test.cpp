/*
 * Boots the game and drives its controller through loads, wins, losses, replays and restarts, then
 * compares the level that got loaded with what was saved, logged or reported. Tests change the
 * configuration in config_ or the saved settings in store_ after Boot and before the load, because
 * the choice of level is made at load time. Bonus and flame levels also depend on marks saved by
 * earlier loads, so the order of loads within a test matters. Saved settings outlast Stop, so
 * loops that need a fresh install delete prefs.db between rounds.
 */
#include "flow_fixture.h"

#include "engine/render/camera.h"
#include "game/flow/level_content.h"
#include "game/publisher_sdk/orvel_sdk.h"

#include <fstream>

namespace yoink::testing {
namespace {

class GameControllerTest : public FlowFixture {};

TEST_F(GameControllerTest, LevelNumbersMapToResourcesWithTheOldBalancing) {
  Boot();
  config_->balancingVersion = 1;
  // The old balancing leaves out 19 resource numbers after 400, so level 401 loads 401 + 19 = 420
  // and the last level, 780, loads 799.
  struct Case { int id; const char* resource; } cases[] = {
      {1, "Level_lv1"}, {400, "Level_lv400"}, {401, "Level_lv420"}, {780, "Level_lv799"}};
  for (const Case& c : cases) EXPECT_EQ(LoadName(c.id), c.resource) << "level " << c.id;
  EXPECT_EQ(game_->currentLevelID, 780);
  EXPECT_TRUE(game_->currentLevel) << "the level root's LevelContent is remembered";
}

TEST_F(GameControllerTest, BalancedVariantReplacesTheLevelWhenSwitchedOn) {
  Boot([](GameController& g) { g.balancedLevels = {9}; });
  EXPECT_EQ(LoadName(9), "Level_lv9");
  config_->useBalancedLevels = true;
  EXPECT_EQ(LoadName(9), "BalancedLevels_lv9");
}

TEST_F(GameControllerTest, ProgressionListPlaysTheFileThenRepeatsFromItsTwentyFirstLine) {
  Boot([](GameController& g) { g.fileNbs = "Config/progression30"; });
  ASSERT_EQ(game_->newProgressionLevels.size(), 40u);
  EXPECT_EQ(game_->newProgressionLevels[29], 130);
  EXPECT_EQ(game_->newProgressionLevels[30], 121);
  config_->balancingVersion = 2;
  // Levels count from 1 and the list from 0, so level 35 reads index 34, the fifth repeated entry:
  // 121 + 4 = 125.
  EXPECT_EQ(game_->ResourceNumber(35), 125);
}

TEST_F(GameControllerTest, BrokenProgressionFileIsLoggedAndThePlainNumberingKept) {
  Boot([](GameController& g) { g.fileNbs = "Config/progression_bad"; });
  EXPECT_TRUE(capture_->Contains(LogLevel::Error, "line 3"));
  EXPECT_TRUE(game_->newProgressionLevels.empty());
  config_->balancingVersion = 2;
  EXPECT_EQ(LoadName(9), "Level_lv9");
}

// Plays the bonus slot of resource 8 twice over: the first load plays the bonus, the
// second (the continue after it) the level itself.
std::vector<std::string> BonusCycle(FlowFixture& f, GameController& g, int loads) {
  std::vector<std::string> seen;
  for (int i = 0; i < loads; ++i) {
    // Loading a bonus raises the saved bonus flag; the next load finds it up, lowers it and gives
    // the level itself. Each turn therefore uses one bonus and leaves the flag down.
    g.LoadLevel(8, false);
    seen.push_back(g.currentLevelPrefab->Name());
    g.LoadLevel(8, false);
    EXPECT_EQ(g.currentLevelPrefab->Name(), "Level_lv8");
  }
  (void)f;
  return seen;
}

TEST_F(GameControllerTest, BonusSlotsFollowTheCycleOfEachSetting) {
  const std::string M = "BonusLevels_Maze_lv", D = "BonusLevels_WrapDots_lv";
  // Setting 1 alternates mazes and dots, 2 plays three mazes and then three dots, 3 the reverse,
  // and 4 and 7 play six dots. The seventh bonus shows the cycle of six starting again.
  struct Case { int bonusLevels; std::vector<std::string> cycle; } cases[] = {
      {1, {M + "1", D + "1", M + "2", D + "2", M + "3", D + "3", M + "1"}},
      {2, {M + "1", M + "2", M + "3", D + "1", D + "2", D + "3", M + "1"}},
      {3, {D + "1", D + "2", D + "3", M + "1", M + "2", M + "3", D + "1"}},
      {4, {D + "1", D + "2", D + "3", D + "4", D + "5", D + "6", D + "1"}},
      {7, {D + "1", D + "2", D + "3", D + "4", D + "5", D + "6", D + "1"}},
  };
  for (const Case& c : cases) {
    Boot();
    config_->bonusLevels = c.bonusLevels;
    EXPECT_EQ(BonusCycle(*this, *game_, 7), c.cycle) << "bonusLevels " << c.bonusLevels;
    Stop();
    // The bonus counters live in this file; left in place, they would carry one setting's progress
    // into the next.
    std::filesystem::remove(dir_ / "prefs.db");
  }
}

TEST_F(GameControllerTest, BonusSlotsAreResourcesEightThirteenEighteen) {
  Boot();
  config_->bonusLevels = 1;
  EXPECT_EQ(LoadName(4), "Level_lv4");
  EXPECT_EQ(LoadName(8), "BonusLevels_Maze_lv1");
  EXPECT_TRUE(SectionSettings::BonusLevelEnabled());
  EXPECT_EQ(LoadName(9), "Level_lv9") << "the continue after a bonus loads the level itself";
  EXPECT_FALSE(SectionSettings::BonusLevelEnabled());
  EXPECT_EQ(LoadName(13), "BonusLevels_WrapDots_lv1");
  EXPECT_EQ(store_->GetString(SectionSettings::Key::LastBonusLevel), "Dots1");
  // This second load of 13 plays the level itself and lowers the bonus flag. Without it the load
  // of 18 would count as the continue and give the plain level instead of maze 2.
  LoadName(13);
  EXPECT_EQ(LoadName(18), "BonusLevels_Maze_lv2");
}

TEST_F(GameControllerTest, SpentBonusCountersStartOver) {
  Boot();
  // Each counter holds the next bonus number to play, so 4 and 4 mean 3 + 3 = 6 played and a
  // finished cycle. The load puts both back to 1, plays maze 1 and moves the maze counter on to 2.
  store_->SetInt(SectionSettings::Key::MazeProgression, 4);
  store_->SetInt(SectionSettings::Key::DotsProgression, 4);
  config_->bonusLevels = 1;
  EXPECT_EQ(LoadName(8), "BonusLevels_Maze_lv1");
  EXPECT_EQ(store_->GetInt(SectionSettings::Key::MazeProgression), 2);
  EXPECT_EQ(store_->GetInt(SectionSettings::Key::DotsProgression), 1);
}

TEST_F(GameControllerTest, FlameLevelComesOnceBeforeFourteen) {
  Boot();
  config_->useFlameLevel = true;
  EXPECT_EQ(LoadName(14), "BonusLevels_Flame_lv1");
  EXPECT_TRUE(game_->PlayingFlameLevel());
  // Winning it: the win popup records it and clears the bonus flag.
  store_->SetString(SectionSettings::Key::LastBonusLevel, "FlameLevel1");
  // With the flag down, the next load of 14 is no continue. It is the saved FlameLevel1 mark that
  // keeps the flame level from coming again.
  SectionSettings::SetBonusLevelEnabled(false);
  EXPECT_EQ(LoadName(14), "Level_lv14");
  EXPECT_FALSE(game_->PlayingFlameLevel());
}

// With the flame level on, a replay brings the flame level back only when it is
// what was just played; the real level 14, level 13 and dark level 14 replay
// as themselves and leave the flame's mark alone.
TEST_F(GameControllerTest, ReplaysBringTheFlameLevelBackOnlyAfterTheFlameLevel) {
  struct Case {
    const char* what;
    bool dark;
    const char* lastBonus;  // "LastBonusLevel" before the level is loaded
    int load;               // the level played
    int numberAfter;        // currentLevelID when the popup opens (a classic win moved it on)
    bool won;
    const char* replays;
    const char* lastBonusAfter;
  } cases[] = {
      {"flame level lost", false, "Dots1", 14, 14, false, "BonusLevels_Flame_lv1", ""},
      {"flame level won", false, "Dots1", 14, 14, true, "BonusLevels_Flame_lv1", ""},
      {"real level 14 lost", false, "FlameLevel1", 14, 14, false, "Level_lv14", "FlameLevel1"},
      {"level 13 won", false, "Dots1", 13, 14, true, "Level_lv13", "Dots1"},
      {"dark level 14 lost", true, "FlameLevel1", 14, 14, false, "Level_lv14", "FlameLevel1"},
      {"dark level 14 won", true, "FlameLevel1", 14, 14, true, "Level_lv14", "FlameLevel1"},
  };
  for (const Case& c : cases) {
    Boot();
    Seconds(1.0f);  // the remote values are in
    config_->useFlameLevel = true;
    config_->bonusLevels = 0;  // level 13 is a bonus slot otherwise
    SectionSettings::SetDarkModeEnabled(c.dark);
    SectionSettings::SetCurrentDarkLevel(c.load);
    store_->SetString(SectionSettings::Key::LastBonusLevel, c.lastBonus);
    game_->LoadLevel(c.load, true);
    // Does by hand what a classic win does before the popup opens: after level 13 the number reads
    // 14, yet the replay must give 13.
    game_->currentLevelID = c.numberAfter;
    if (c.won) game_->DoWin();
    else game_->DoLose();
    Seconds(1.6f);
    if (c.won) game_->RePlayOnWin();
    else game_->RePlayOnLose();
    EXPECT_EQ(Loaded(), c.replays) << c.what;
    EXPECT_EQ(store_->GetString(SectionSettings::Key::LastBonusLevel), c.lastBonusAfter) << c.what;
    Stop();
    std::filesystem::remove(dir_ / "prefs.db");
  }
}

TEST_F(GameControllerTest, AFlameWinIsReportedUnderTheFlameLevelsName) {
  for (const char* before : {"Dots1", ""}) {
    Boot();
    config_->useFlameLevel = true;
    store_->SetString(SectionSettings::Key::LastBonusLevel, before);
    game_->LoadLevel(14, true);
    ASSERT_EQ(Loaded(), "BonusLevels_Flame_lv1");
    game_->DoWin();
    Seconds(1.6f);
    EXPECT_TRUE(capture_->Contains("LevelComplete 14_FlameLevel1")) << "after " << before;
    Stop();
    std::filesystem::remove(dir_ / "prefs.db");
  }
}

TEST_F(GameControllerTest, ReplaysAtTheLastTwoLevels) {
  Boot();
  config_->balancingVersion = 1;
  // Level 779 won: the popup advanced the number to 780; replay goes back to 779.
  game_->LoadLevel(779, false);
  // After either win the number reads 780, so it cannot tell a replay of 779 from one of 780. This
  // flag, set by the load, can: when true, RePlayOnWin steps back to 779, whose resource is 779 +
  // 19 = 798.
  EXPECT_TRUE(game_->playBeforeLastLevel);
  game_->currentLevelID = 780;
  game_->RePlayOnWin();
  EXPECT_EQ(game_->currentLevelID, 779);
  EXPECT_EQ(Loaded(), "Level_lv798");
  // Level 780 won: the number stays at 780, and replay plays 780 again.
  game_->LoadLevel(780, false);
  EXPECT_FALSE(game_->playBeforeLastLevel);
  game_->RePlayOnWin();
  EXPECT_EQ(game_->currentLevelID, 780);
  EXPECT_EQ(Loaded(), "Level_lv799");
}

TEST_F(GameControllerTest, MissingLevelIsAContentErrorThatKeepsProgress) {
  Boot();
  SectionSettings::SetLastLevel(5);
  SectionSettings::SetCurrentLevel(5);
  game_->LoadLevel(1, false);
  // Level 1 is loaded first so that the checks below prove the failed load cleared the old level,
  // rather than finding none from the start.
  ASSERT_TRUE(game_->currentLevel);
  game_->LoadLevel(5, true);  // there is no Level/lv5 in the fixtures
  EXPECT_TRUE(capture_->Contains(LogLevel::Error, "Level/lv5"));
  EXPECT_FALSE(game_->currentLevel);
  EXPECT_FALSE(game_->currentLevelPrefab);
  EXPECT_EQ(SectionSettings::LastLevel(), 5);
  EXPECT_EQ(SectionSettings::CurrentLevel(), 5);
  Frames(3);  // the game goes on
  game_->LoadLevel(1, false);
  EXPECT_EQ(Loaded(), "Level_lv1");
}

TEST_F(GameControllerTest, DeepLinkOnAFreshInstallGoesToLevelEighty) {
  Boot({}, "yoink://open?campaign=level80");
  EXPECT_EQ(SectionSettings::LastLevel(), 80);
  EXPECT_EQ(game_->currentLevelID, 80);
  EXPECT_TRUE(capture_->Contains("[DEBUG] Application.absoluteURL = yoink://open?campaign=level80"));
  Stop();
  Boot({}, "yoink://open");
  EXPECT_EQ(game_->currentLevelID, 80) << "a plain launch keeps the saved level";
}

TEST_F(GameControllerTest, SessionsDaysAndTheDailyReset) {
  Boot();
  EXPECT_EQ(SectionSettings::NbSessionPlayed(), 1);
  EXPECT_FALSE(SectionSettings::FirstOpenDate().empty());
  SectionSettings::SetRemainingHintBonus(1);
  SectionSettings::SetDailyVIPRewardClaimed(true);
  // Pretend the previous launch was on another day of the month.
  LocalDateTime earlier = engine_->GetClock().Now();
  // The 17th becomes the 1st and the 1st becomes the 2nd: a different day that exists in every
  // month.
  earlier.day = earlier.day == 1 ? 2 : 1;
  SectionSettings::SetLastOpenDateTime(earlier);
  Stop();
  Boot();
  EXPECT_EQ(SectionSettings::NbSessionPlayed(), 2);
  EXPECT_EQ(SectionSettings::RemainingHintBonus(), 0);
  EXPECT_FALSE(SectionSettings::DailyVIPRewardClaimed());
  EXPECT_EQ(SectionSettings::NbDaysPlayed(), 2);
}

TEST_F(GameControllerTest, PlayTimeMilestonesAreSentOnceAtQuit) {
  auto setup = [](GameController& g) {
    g.minutesStepForEvents = {10, 20};
    g.playTimeTokens = {"pt10aa", "pt20bb", "pt30cc", "pt50dd", "pt60ee"};
  };
  Boot(setup);
  // 601 s is past the 10-minute step (600 s) but short of the 20-minute one (1200 s), so this quit
  // sends the first token. The 1300 s of the next launch pass both steps, yet just the second
  // token may follow, which makes two lines in the file.
  game_->playTime = 601;  // just past ten minutes
  Quit();
  Boot(setup);
  EXPECT_NEAR(game_->playTime, 601.0f, 0.1f) << "play time is kept across launches";
  game_->playTime = 1300;
  Quit();
  Boot(setup);
  // The attribution file keeps every launch's events.
  std::ifstream in(dir_ / "attribution.jsonl");
  std::string all((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(std::count(all.begin(), all.end(), '\n'), 2) << all;
  EXPECT_NE(all.find("pt10aa"), std::string::npos);
  EXPECT_NE(all.find("pt20bb"), std::string::npos);
}

TEST_F(GameControllerTest, RoundsHalvesToEven) {
  // 0.125 to two digits is 12.5 hundredths and goes down to the even 12; 0.135 counts as 13.5 and
  // goes up to the even 14; 2.5 becomes 2. The other two values are no ties and round to the
  // nearest.
  struct Case { double v; int d; double r; } cases[] = {{0.5625, 2, 0.56}, {0.125, 2, 0.12}, {0.135, 2, 0.14}, {2.5, 0, 2}, {0.461538, 2, 0.46}};
  for (const Case& c : cases) EXPECT_NEAR(GameController::Round(c.v, c.d), c.r, 1e-9) << c.v;
}

}  // namespace
}  // namespace yoink::testing
