// Whole flows played as a player would, through the real program and its main
// scene: each script in tests/scenarios/ runs headless and must hold every
// expectation (exit 0). A failing script prints its line and what was found.

#include <gtest/gtest.h>

#ifdef YOINK_BINARY

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/helpers/run_yoink.h"

namespace yoink {
namespace {

ProgramRun PlayScript(const std::string& name) {
  const std::string script = std::string(YOINK_FIXTURES_DIR) + "/../scenarios/" + name;
  return RunYoink("--headless --script '" + script + "'");
}

class PlayerScenario : public ::testing::TestWithParam<std::string> {};

TEST_P(PlayerScenario, EveryExpectationHolds) {
  ProgramRun p = PlayScript(GetParam());
  EXPECT_EQ(p.exitCode, 0) << p.output;
}

// Every script in tests/scenarios/ but the few that other tests run with
// checks of their own, so a new player script is played without a list to edit.
std::vector<std::string> PlayerScripts() {
  static const std::set<std::string> elsewhere = {
      "drag_test_object.txt",         // the scenario runner's own test
      "showcase.txt",                 // the scenario runner's own test
      "services_ads.txt",             // the publisher services' scenario test
      "services_consent_accept.txt",  // the publisher services' scenario test
      "services_consent_decline.txt", // the publisher services' scenario test
  };
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(YOINK_FIXTURES_DIR) + "/../scenarios")) {
    const std::string name = entry.path().filename().string();
    if (entry.path().extension() == ".txt" && !elsewhere.count(name)) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

INSTANTIATE_TEST_SUITE_P(Flows, PlayerScenario, ::testing::ValuesIn(PlayerScripts()),
                         [](const auto& info) {
                           std::string n = info.param;
                           return n.substr(0, n.find('.'));
                         });

}  // namespace
}  // namespace yoink

#endif  // YOINK_BINARY
