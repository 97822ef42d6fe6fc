/*
 * Checks the arithmetic behind level numbers with no game running: which resource a level number
 * loads, how a progression list is read and extended, and where bonus slots, bar steps and cycle
 * ends fall.
 */
#include "game/flow/level_numbering.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>

namespace yoink {
namespace {

TEST(LevelNumbering, FixedNumberingSkipsNineteenResourcesAfterFourHundred) {
  // The largest int must come back unchanged, since adding 19 to it would overflow.
  struct Case { int id, resource; } cases[] = {
      {1, 1}, {400, 400}, {401, 420}, {kLevelCount, kLastResource}, {std::numeric_limits<int>::max(), std::numeric_limits<int>::max()}};
  for (const Case& c : cases) EXPECT_EQ(LegacyResourceNumber(c.id), c.resource) << "level " << c.id;
  EXPECT_EQ(kLastResource, 799);
}

TEST(LevelNumbering, ProgressionListIsReadAsWrittenThenPlaysFromItsTwentyFirstLineAgain) {
  EXPECT_EQ(ProgressionList("5\r\n6\r\n", "x"), (std::vector<int>{5, 6}));
  std::string text;
  for (int line = 1; line <= 22; ++line) text += std::to_string(100 + line) + "\r\n";
  EXPECT_EQ(ProgressionLines(text, "x").size(), 22u);
  const std::vector<int> played = ProgressionList(text, "x");
  ASSERT_EQ(played.size(), 24u);
  EXPECT_EQ(played[22], 121);
  EXPECT_EQ(played[23], 122);
  try {
    ProgressionList("1\r\n2\r\nthree\r\n4", "Config/progression_bad");
    FAIL() << "a line that is not a number must be refused";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Config/progression_bad: line 3: \"three\" is not a level resource number");
  }
}

TEST(LevelNumbering, TheListNumbersLevelsFromBalancingVersionTwoWhereItHasAnEntry) {
  const std::vector<int> list = {5, 6};
  // From version 2 on, level 2 reads index 1 of the list, which is 6. Levels 0 and 3 have no entry
  // and keep their number, and 401 falls back to the fixed numbering, 401 + 19 = 420.
  struct Case { int version, id, resource; } cases[] = {
      {1, 2, 2}, {2, 2, 6}, {2, 1, 5}, {2, 3, 3}, {2, 0, 0}, {3, 401, 420}};
  for (const Case& c : cases)
    EXPECT_EQ(PlayedResourceNumber(c.version, list, c.id), c.resource) << "version " << c.version << " level " << c.id;
}

TEST(LevelNumbering, BonusSlotsAndTheBonusBarFollowEveryFifthResourceFromEight) {
  // The step works out as (resource - 3) % 5: 17 gives 14 % 5 = 4 and 798 gives 795 % 5 = 0.
  // Resource 3 has step 0 and shows the bar but is no slot, as slots begin at 8.
  struct Case { int resource; bool slot, bar; int step; } cases[] = {
      {2, false, false, 0}, {3, false, true, 0}, {7, false, true, 4},  {8, true, true, 0},
      {9, false, true, 1},  {13, true, true, 0}, {17, false, true, 4}, {798, true, true, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(IsBonusSlot(c.resource), c.slot) << c.resource;
    EXPECT_EQ(ShowsBonusBar(c.resource), c.bar) << c.resource;
    if (c.bar) {
      EXPECT_EQ(BonusBarStep(c.resource), c.step) << c.resource;
    }
  }
  EXPECT_EQ(BonusLevelPath(BonusKind::WrapDots, 6), "BonusLevels/WrapDots/lv6");
}

TEST(LevelNumbering, ACycleEndsAfterSixBonusLevelsWhateverTheSavedCountsHold) {
  // Saved counts are one ahead of what was played: 4 and 3 mean 3 + 2 = 5 bonuses, while 1 and 7
  // mean 0 + 6 = 6.
  EXPECT_FALSE(BonusCycleDone(4, 3));
  EXPECT_TRUE(BonusCycleDone(4, 4));
  EXPECT_FALSE(BonusCycleDone(1, 6));
  EXPECT_TRUE(BonusCycleDone(1, 7));
  // A damaged save: no overflow on the way.
  EXPECT_TRUE(BonusCycleDone(std::numeric_limits<int>::max(), std::numeric_limits<int>::max()));
}

}  // namespace
}  // namespace yoink
