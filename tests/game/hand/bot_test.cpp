// The bot plays the fixture levels by their hint paths, headless, and reports
// broken ones with a reason.

#include "game/bot/bot.h"
#include "tests/helpers/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace yoink {
namespace {

// Builds levels with LevelFromFile, plays them with PlayLevel and checks the BotResult together
// with the line BotLine makes of it. Sound fixtures are read in place. Faulty ones are written
// into a TempFolder, either from literals or by replacing text in HandBasic, and that folder has
// to outlive the play. RouteProblem and RunBot are also called directly, for the cap on a path's
// total time and for the printed tally.
std::string Fixture(const std::string& name) { return std::string(YOINK_FIXTURES_DIR) + "/levels/" + name + ".json"; }

TEST(Bot, WinsTheFixtureLevelsByTheirHintPaths) {
  BotOptions o;
  for (const char* name : {"HandBasic", "HandWind"}) {
    SCOPED_TRACE(name);
    BotResult r = PlayLevel(LevelFromFile(name, Fixture(name)), o);
    EXPECT_TRUE(r.won) << BotLine(r);
    // The win comes about a second after the hand is back at its start, so a shorter run cannot
    // have been played through.
    EXPECT_GT(r.seconds, 1.0f);
    // rfind with position 0 can match only at the front, which makes this a starts-with check.
    EXPECT_EQ(BotLine(r).rfind(std::string(name) + " win ", 0), 0u) << BotLine(r);
  }
}

TEST(Bot, ReportsBrokenLevelsWithAReason) {
  const test::TempFolder folder("yoink-bot-broken");
  const std::string dir = folder.String();
  // Returns the path so that a table row can create its file while it is being built. The stream
  // is a temporary, closed at the end of its statement, so the text is on disk before the level is
  // read.
  auto write = [&](const std::string& name, const std::string& text) {
    std::ofstream(dir + "/" + name + ".json") << text;
    return dir + "/" + name + ".json";
  };
  struct Case {
    std::string file;
    std::string expect;
  };
  const Case cases[] = {
      {write("Garbled", "{ \"name\": \"Garbled\", \"children\": [ }"), "Garbled.json"},
      {write("NoHand", R"({ "name": "NoHand", "components": [ { "type": "LevelContent" } ] })"), "no DragHand"},
      {write("NoHint", R"({ "name": "NoHint", "components": [ { "type": "LevelContent" } ],
                           "children": [ { "prefab": "Prefabs/Hand/Hand" } ] })"),
       "no hint path"},
      {write("BadSprite", R"({ "name": "BadSprite", "children": [ { "name": "x",
                              "components": [ { "type": "SpriteRenderer", "sprite": "Sprites/Hand/nope" } ] } ] })"),
       "Sprites/Hand/nope"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // The name passed in differs from the one inside each file, so the "lvX" prefix below shows
    // which of the two is reported.
    BotResult r = PlayLevel(LevelFromFile("lvX", c.file), BotOptions{});
    EXPECT_FALSE(r.won);
    EXPECT_NE(r.detail.find(c.expect), std::string::npos) << r.detail;
    EXPECT_EQ(BotLine(r).rfind("lvX fail: ", 0), 0u) << BotLine(r);
  }
}

// Hint paths that would hold the bot (and the validator, and follow-hint) for hours
// or for ever: each level ends at once with what is wrong with its path.
TEST(Bot, RefusesHintPathsBeyondTheLevelOrItsTime) {
  std::ifstream in(Fixture("HandBasic"));
  std::stringstream text;
  text << in.rdbuf();
  const std::string level = text.str();
  const test::TempFolder folder("yoink-bot-far");
  const std::string dir = folder.String();
  auto variant = [&](const std::string& name, const std::string& from, const std::string& to) {
    std::string t = level;
    const size_t at = t.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    // The fixture must contain the searched text to the letter, spaces included: with no match,
    // replace throws std::out_of_range and the test ends here.
    t.replace(at, from.size(), to);
    std::ofstream(dir + "/" + name + ".json") << t;
    return dir + "/" + name + ".json";
  };
  struct Case {
    std::string file;
    std::string expect;
  };
  const Case cases[] = {
      {variant("Far", R"("P2", "position": [0.2, 1])", R"("P2", "position": [2000000, 1])"),
       "hint point 3 at (2000000, 1) is 2000000 units from the hand (at most 100)"},
      {variant("LongHold", R"("name": "P3")", R"("name": "P3 wait 540000")"), "hint point 4 holds 540000 s (at most 60 s)"},
      {variant("EndlessHold", R"("name": "P3")", R"("name": "P3 wait 99999999999999999999999999999999999999999")"), "hint point 4 holds inf s (at most 60 s)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    BotResult r = PlayLevel(LevelFromFile("lvX", c.file), BotOptions{});
    EXPECT_FALSE(r.won);
    EXPECT_EQ(r.detail, c.expect);
  }

  // Every point within reach but far too slow to follow: the whole path is capped.
  std::vector<BotStep> slow(60, BotStep{{0, 0}, 30.0f});
  // Sixty holds of 30 s make 1800 s. Each hold is under the 60 s limit for one point and the
  // points lie on the start, so only the total can be refused.
  EXPECT_EQ(RouteProblem(slow, {0, 0}, 6.0f), "the hint path takes 1800 s to follow (at most 300 s)");
  // A point 5 units away (3, 4) with a short hold is acceptable, and an empty string means no
  // problem.
  EXPECT_EQ(RouteProblem({BotStep{{3, 4}, 1.5f}}, {0, 0}, 6.0f), "");
}

TEST(Bot, RunBotPrintsALinePerLevelAndTheTally) {
  BotOptions o;
  o.levels = {99999};
  std::ostringstream out;
  // One failed level is enough for a return value of 1.
  EXPECT_EQ(RunBot(o, out), 1);
  EXPECT_NE(out.str().find("lv99999 fail: "), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("Level/lv99999"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("0 passed, 1 failed\n"), std::string::npos) << out.str();
}

TEST(Bot, WritesPicturesAtTheStartAndMidDrag) {
  const test::TempFolder folder("yoink-bot-shots");
  const std::string dir = folder.String();
  BotOptions o;
  o.screenshotDir = dir;
  BotResult r = PlayLevel(LevelFromFile("HandWind", Fixture("HandWind")), o);
  EXPECT_TRUE(r.won) << BotLine(r);
  for (const char* shot : {"HandWind-start.png", "HandWind-drag.png"}) {
    SCOPED_TRACE(shot);
    std::error_code ec;
    EXPECT_GT(std::filesystem::file_size(dir + "/" + shot, ec), 10000u);
  }
}

}  // namespace
}  // namespace yoink
