// `click TEXT` and `click /PATH` go through the real pointer path: a button that
// is switched off, or lies under another picture that takes the pointer, does
// not fire, as it would not for a player.

#include "tests/engine/scenario/scenario_test_util.h"

#include <gtest/gtest.h>

namespace yoink {
namespace {

// ClickTest: buttons Go ("Go <b>now</b>"), Locked (not interactable), Covered (under
// the Cover image) and Glazed (under an image that lets the pointer through); each
// renames the PointerFollower on /Clicks, which starts as "none".
TEST(ScenarioClick, ReachesOnlyButtonsAPlayerCouldPress) {
  struct Case {
    std::string click;
    std::string label;  // PointerFollower.label afterwards
  };
  const std::vector<Case> cases = {
      {"click \"Go now\"", "go"},        // the label as shown, rich-text tags left out
      {"click \"Go <b>now</b>\"", "go"}, // or as written
      {"click /ClickTest/Canvas/Go", "go"},
      {"click Locked", "none"},
      {"click Covered", "none"},
      {"click Glazed", "glazed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.click);
    ScriptResult r = RunScript("scene ClickTest\nboot\n" + c.click + "\nexpect value PointerFollower.label " + c.label);
    EXPECT_EQ(r.exitCode, 0) << r.report;
  }
}

TEST(ScenarioClick, NamesWhatItCouldNotFind) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"click Nope", "test.txt:3: click Nope: expected an active button labelled 'Nope', found none"},
      {"click /Canvas/Nope", "test.txt:3: click /Canvas/Nope: expected an active object at /Canvas/Nope, found none"},
      {"click", "test.txt:3: click"},
  };
  for (const auto& [line, message] : cases) {
    SCOPED_TRACE(line);
    ScriptResult r = RunScript("scene ClickTest\nboot\n" + line);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.report.rfind(message, 0), 0u) << r.report;
  }
}

}  // namespace
}  // namespace yoink
