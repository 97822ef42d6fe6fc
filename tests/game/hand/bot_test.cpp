// The bot plays the fixture levels by their hint paths, headless, and reports
// broken ones with a reason.

#include "game/bot/bot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace yoink {
namespace {

std::string Fixture(const std::string& name) { return std::string(YOINK_FIXTURES_DIR) + "/levels/" + name + ".json"; }

TEST(Bot, WinsTheFixtureLevelsByTheirHintPaths) {
  BotOptions o;
  for (const char* name : {"HandBasic", "HandWind"}) {
    SCOPED_TRACE(name);
    BotResult r = PlayLevel(LevelFromFile(name, Fixture(name)), o);
    EXPECT_TRUE(r.won) << BotLine(r);
    EXPECT_GT(r.seconds, 1.0f);
    EXPECT_EQ(BotLine(r).rfind(std::string(name) + " win ", 0), 0u) << BotLine(r);
  }
}

TEST(Bot, ReportsBrokenLevelsWithAReason) {
  const std::string dir = (std::filesystem::temp_directory_path() / "yoink-bot-broken").string();
  std::filesystem::create_directories(dir);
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
    BotResult r = PlayLevel(LevelFromFile("lvX", c.file), BotOptions{});
    EXPECT_FALSE(r.won);
    EXPECT_NE(r.detail.find(c.expect), std::string::npos) << r.detail;
    EXPECT_EQ(BotLine(r).rfind("lvX fail: ", 0), 0u) << BotLine(r);
  }
  std::filesystem::remove_all(dir);
}

TEST(Bot, RunBotPrintsALinePerLevelAndTheTally) {
  BotOptions o;
  o.levels = {99999};
  std::ostringstream out;
  EXPECT_EQ(RunBot(o, out), 1);
  EXPECT_NE(out.str().find("lv99999 fail: "), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("Level/lv99999"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("0 passed, 1 failed\n"), std::string::npos) << out.str();
}

TEST(Bot, WritesPicturesAtTheStartAndMidDrag) {
  const std::string dir = (std::filesystem::temp_directory_path() / "yoink-bot-shots").string();
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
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
