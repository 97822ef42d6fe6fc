// Whole flows played as a player would, through the real program and its main
// scene: each script in tests/scenarios/ named below runs headless and must hold
// every expectation (exit 0). A failing script prints its line and what was found.

#include <gtest/gtest.h>

#ifdef YOINK_BINARY

#include <string>

#include "tests/helpers/run_yoink.h"

namespace yoink {
namespace {

ProgramRun PlayScript(const std::string& name) {
  const std::string script = std::string(YOINK_FIXTURES_DIR) + "/../scenarios/" + name;
  return RunYoink("--headless --script '" + script + "'");
}

class PlayerScenario : public ::testing::TestWithParam<const char*> {};

TEST_P(PlayerScenario, EveryExpectationHolds) {
  ProgramRun p = PlayScript(GetParam());
  EXPECT_EQ(p.exitCode, 0) << p.output;
}

INSTANTIATE_TEST_SUITE_P(Flows, PlayerScenario, ::testing::Values("first_launch.txt", "player_first_win.txt", "player_lose_replay.txt",
                                                           "player_sound_toggles.txt", "player_rate_prompt.txt",
                                                           "gift_first_day.txt", "shop_skin_by_ad.txt",
                                                           "shop_gifted_theme.txt", "shop_theme_looks.txt",
                                                           "player_hint_skip.txt", "player_level_grid.txt",
                                                           "bonus_levels.txt", "player_dark_level.txt", "player_back_key.txt",
                                                           "player_daily_calendar.txt", "bonus_snap_dots_holds_hud.txt",
                                                           "player_music_key.txt", "player_dark_flow.txt", "player_locked_taps.txt",
                                                           "player_small_popups.txt", "look_popups.txt"),
                         [](const auto& info) {
                           std::string n = info.param;
                           return n.substr(0, n.find('.'));
                         });

}  // namespace
}  // namespace yoink

#endif  // YOINK_BINARY
