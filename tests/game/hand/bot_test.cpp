// The bot plays the fixture levels by their hint paths, headless, and reports
// broken ones with a reason.

#include "game/bot/bot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <iostream>
#include <string>

namespace yoink {
namespace {

std::string Fixture(const std::string& name) { return std::string(YOINK_FIXTURES_DIR) + "/levels/" + name + ".json"; }

TEST(Bot, WinsTheFixtureLevelsByTheirHintPaths) {
  BotOptions o;
  for (const char* name : {"HandBasic", "HandWind"}) {
    SCOPED_TRACE(name);
    BotResult r = PlayLevel({name, "", Fixture(name)}, o);
    EXPECT_TRUE(r.won) << BotLine(r);
    std::cerr << BotLine(r) << "\n";
    EXPECT_GT(r.seconds, 1.0f);
    EXPECT_EQ(BotLine(r).rfind(std::string(name) + " win ", 0), 0u) << BotLine(r);
  }
}

TEST(Bot, ShotsTmp) {
  BotOptions o;
  o.screenshotDir = "/tmp/hand-shots";
  std::filesystem::create_directories(o.screenshotDir);
  for (const char* name : {"HandBasic", "HandWind"}) PlayLevel({name, "", Fixture(name)}, o);
}

}  // namespace
}  // namespace yoink
