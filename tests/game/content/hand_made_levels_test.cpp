// The hand-made levels after the introduction, played as a player would: the level
// opened from the home screen, then the hint path dragged at once (its gadgets'
// clocks started under the screen fade, later than the bot's), or a straight drag
// at the prize.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tests/helpers/run_yoink.h"

#ifdef YOINK_BINARY

namespace yoink {
namespace {

// Levels 41-100 are all made by hand.
std::vector<int> HandMade() {
  std::vector<int> n;
  for (int i = 41; i <= 100; ++i) n.push_back(i);
  return n;
}
const std::vector<int> kHandMade = HandMade();

std::string OpenLevel(int n) {
  const std::string id = std::to_string(n);
  return "profile fresh\nremote BonusLevels 0\npref FirstOpenKey 0\npref LastLevelKey " + id +
         "\npref CurrentLevelKey " + id +
         "\npref DailyRewardClaimedKey 1\nboot\nconsent accept\nawait 3 screen Home\nclick PLAY\n"
         "await 3 screen GamePlay\nawait 2 inactive FadeScreen\nexpect value GameController.currentLevelID " +
         id + "\n";
}

// Plays the script; true when every line held (the last one awaits the win popup).
bool Won(int n, const std::string& drag, std::string* output) {
  char path[] = "/tmp/yoink_hand_level_XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) return false;
  close(fd);
  std::ofstream(path) << OpenLevel(n) << drag << "await 12 screen WinPopup\n";
  ProgramRun run = RunYoink(std::string("--headless --script ") + path);
  std::remove(path);
  *output = run.output;
  return run.exitCode == 0;
}

TEST(HandMadeLevels, APlayerWinsEachByDraggingItsHintRightAfterItOpens) {
  for (int n : kHandMade) {
    std::string out;
    EXPECT_TRUE(Won(n, "follow-hint\n", &out)) << "lv" << n << ":\n" << out;
  }
}

// The introduction (1-40) the same way: its timed levels were laid out for
// the bot's start, which taps and waits first.
TEST(HandMadeLevels, APlayerWinsEachOfTheIntroductionByDraggingItsHintRightAfterItOpens) {
  for (int n = 1; n <= 40; ++n) {
    std::string out;
    EXPECT_TRUE(Won(n, "follow-hint\n", &out)) << "lv" << n << ":\n" << out;
  }
}

TEST(HandMadeLevels, NoneIsWonByAStraightDragAtThePrize) {
  for (int n : kHandMade) {
    for (const char* seconds : {"0.25", "2.5"}) {
      std::string out;
      const bool won = Won(n, std::string("press-on Hand\nmove-to target ") + seconds + "\nrelease\n", &out);
      EXPECT_FALSE(won) << "lv" << n << " straight drag over " << seconds << " s";
      // A failure must be the level not being won, not a broken script.
      EXPECT_NE(out.find("expected WinPopup shown"), std::string::npos) << "lv" << n << ":\n" << out;
    }
  }
}

}  // namespace
}  // namespace yoink

#endif  // YOINK_BINARY
