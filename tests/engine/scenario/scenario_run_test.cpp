// Scenario scripts played against a real headless game: the pointer path, the
// profile across boots, calls by name and how a failing line is reported.

#include "engine/prefs/preference_store.h"
#include "tests/engine/scenario/scenario_test_util.h"
#include "tests/helpers/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace yoink {
namespace {

namespace fs = std::filesystem;

// gtest builds a new fixture object for each test, so folder_ and profile_ are not shared between
// tests. A test that passes profile_ to RunScript can open that folder afterwards and look at what
// the run left there.
class ScenarioRunTest : public ::testing::Test {
 protected:
  const test::TempFolder folder_{"yoink-scenario-test"};
  // Must stay declared after folder_: members are initialised in declaration order, and this one
  // reads folder_.
  const std::string profile_ = folder_.String();
};

TEST_F(ScenarioRunTest, DragsTheTestObjectThroughThePointer) {
  // The script text is empty, so the two boots checked below can only come from the script file
  // named by the third argument.
  ScriptResult r = RunScript("", {}, YOINK_FIXTURES_DIR "/../scenarios/drag_test_object.txt");
  EXPECT_EQ(r.exitCode, 0) << r.report;
  EXPECT_EQ(r.report, "");
  EXPECT_EQ(r.boots, 2);
}

TEST_F(ScenarioRunTest, AFailingLineStopsTheRunAndSaysWhatWasFound) {
  ScriptResult r = RunScript(
      "scene DragTest\n"
      "boot\n"
      "press-on Box\n"
      "release\n"
      "expect value PointerFollower.drops 5\n"
      "call PointerFollower.Reset\n",
      profile_, "drag.txt");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.report, "drag.txt:5: expect value PointerFollower.drops 5: expected PointerFollower.drops 5, found 1\n");

  struct Case {
    std::string script;
    std::string message;  // the report of the last line
  };
  // In each case the last line is the one that fails, so the line number in the message equals the
  // number of lines in the script: "scene DragTest\nboot\nrelease" fails at 3. Messages ending in
  // "found " stop where the rest is left unchecked.
  const std::vector<Case> cases = {
      {"expect active Box", "test.txt:1: expect active Box: expected a running game (boot first), found none"},
      {"scene DragTest\nboot\nexpect active Nobody", "test.txt:3: expect active Nobody: expected Nobody active, found it inactive or missing"},
      {"scene DragTest\nboot\nexpect inactive Box", "test.txt:3: expect inactive Box: expected Box inactive, found it active"},
      {"scene DragTest\nboot\npress-on Hidden", "test.txt:3: press-on Hidden: expected an active object Hidden, found none"},
      {"scene DragTest\nboot\nexpect value Nothing.x 1", "test.txt:3: expect value Nothing.x 1: expected a component type Nothing, found none registered by that name"},
      {"scene DragTest\nboot\nexpect value PointerFollower.speed 1", "test.txt:3: expect value PointerFollower.speed 1: expected a field PointerFollower.speed, found no such field"},
      {"scene DragTest\nboot\nexpect value PointerFollower.radius < 0.5", "test.txt:3: expect value PointerFollower.radius < 0.5: expected PointerFollower.radius < 0.5, found 0.6"},
      {"scene DragTest\nboot\ncall PointerFollower.Jump", "test.txt:3: call PointerFollower.Jump: expected a method PointerFollower.Jump, found only Reset, Rename, Quit"},
      {"scene DragTest\nboot\nrelease", "test.txt:3: release: expected a pressed pointer to release, found none pressed"},
      {"scene DragTest\nboot\nboot", "test.txt:3: boot: expected the game stopped before boot (quit or kill first), found it running"},
      {"scene DragTest\nboot\nprofile fresh", "test.txt:3: profile fresh: expected the game stopped before profile fresh (quit or kill first), found it running"},
      {"scene Missing\nboot", "test.txt:2: boot: expected the game to boot, found "},
      {"scene DragTest\nboot\nawait 0.5 value PointerFollower.drops 1", "test.txt:3: await 0.5 value PointerFollower.drops 1: expected PointerFollower.drops 1 within 0.5 s, found 0"},
      {"scene DragTest\nboot\nexpect log \"no such line\"", "test.txt:3: expect log \"no such line\": expected a log line with 'no such line', found "},
      {"key Tab", "test.txt:1: key Tab: expected a key Escape, Back, Space, Return, M, P, S or F11, found 'Tab'"},
      {"scene DragTest\nboot\nexpect text Box hello", "test.txt:3: expect text Box hello: expected a text on Box, found none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    ScriptResult one = RunScript(c.script);
    EXPECT_EQ(one.exitCode, 1);
    // rfind with position 0 can match only at the start, so this is a prefix test: 0 if the report
    // begins with the message, npos otherwise.
    EXPECT_EQ(one.report.rfind(c.message, 0), 0u) << one.report;
  }
}

TEST_F(ScenarioRunTest, TheProfileLastsAcrossBootsUntilMadeFresh) {
  // Values are set both before the first boot and while the game runs; Coins, set while running,
  // has to survive the kill. The quit is needed because profile fresh is refused while a game
  // runs. The single quotes round Name keep the double quotes as part of the value.
  ScriptResult r = RunScript(
      "pref Level 12\n"
      "pref Volume 0.5\n"
      "pref Name '\"Ada Lovelace\"'\n"
      "pref Skin blue\n"
      "expect pref Level 12\n"
      "scene DragTest\n"
      "boot\n"
      "expect pref Volume 0.5\n"
      "expect pref Name \"Ada Lovelace\"\n"
      "expect pref Skin blue\n"
      "pref Coins 40\n"
      "kill\n"
      "boot\n"
      "expect pref Coins 40\n"
      "quit\n"
      "profile fresh\n"
      "expect pref Level 0\n",
      profile_);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.report, "test.txt:17: expect pref Level 0: expected pref Level = 0, found no such key\n");
  EXPECT_EQ(r.boots, 2);

  // The given profile folder is where the game kept its store and its log.
  Log quiet(false);
  // Opens the store on disk once the run is over, so the check does not rely on the script's own
  // pref commands. The log must exist at the end even though profile fresh came after the last
  // boot.
  PreferenceStore store(PrefsPathIn(profile_), quiet);
  EXPECT_FALSE(store.HasKey("Coins"));
  EXPECT_TRUE(fs::exists(LogPathIn(profile_)));

  ScriptResult kinds = RunScript("pref Level 12\nexpect pref Level 12.0\nexpect pref Level '\"12\"'\n");
  EXPECT_EQ(kinds.report, "test.txt:3: expect pref Level '\"12\"': expected pref Level = \"12\", found 12 (int)\n");
}

TEST_F(ScenarioRunTest, CallsAwaitsWaitsAndTheClock) {
  ScriptResult r = RunScript(
      "clock 2026-12-23T10:00\n"
      "scene DragTest\n"
      "boot\n"
      "call PointerFollower.Rename \"big box\"\n"
      "expect text PointerFollower.label \"big box\"\n"
      "expect value PointerFollower.label \"big box\"\n"
      "wait 1.5\n"
      "wait 30f\n"
      "press-on Box\n"
      "move 540 960 0.2\n"
      "release\n"
      "await 1 value PointerFollower.drops 1\n"
      "expect value PointerFollower.dropPosition [0,0,0]\n"
      "call PointerFollower.Reset\n"
      "expect value PointerFollower.drops 0\n"
      "call PointerFollower.Quit\n"
      "expect active Box\n");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.report, "test.txt:17: expect active Box: expected a running game (boot first), found none\n")
      << "a game that quits by itself is no longer running";

  // A clock set while running goes on with the frames, and a relaunch would go on from there.
  SceneHost host([](Engine& e) { e.Components().Register<PointerFollower>(); });
  // Built by hand instead of through RunScript because the last check reads the run's settings,
  // which needs the ScenarioRun itself.
  ScenarioCommands commands;
  AddStandardCommands(commands);
  ScenarioOptions o;
  o.contentDir = YOINK_FIXTURES_DIR "/scenario";
  std::ostringstream report;
  // The options hold only a pointer to the stream, so report is declared before run and outlives
  // it.
  o.report = &report;
  ScenarioRun run(host, commands, o);
  // An ASSERT, so a failed script ends the test before clock is dereferenced below.
  ASSERT_EQ(run.RunText("clock 2026-12-23T10:00\nboot\nwait 1.5\nwait 30f\nclock \"2026-12-24 23:59:59\"\nwait 1\n", "clock.txt"), 0)
      << report.str();
  // The second clock line replaces the first, so the earlier waits do not count: one second before
  // midnight plus wait 1 gives exactly midnight of the next day.
  EXPECT_EQ(run.Settings().clock->ToText(), "2026-12-25T00:00:00") << "the clock runs on from where it was set";
}

}  // namespace
}  // namespace yoink
