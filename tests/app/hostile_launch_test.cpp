// The yoink program given what a hostile player, a broken download or a careless
// tester hands it: each must end with a clear message and the right exit code,
// never a crash, a hang or a silent success.

#include <gtest/gtest.h>

#ifdef YOINK_BINARY

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/helpers/run_yoink.h"

namespace yoink {
namespace {

namespace fs = std::filesystem;

std::string Quoted(const fs::path& p) { return "'" + p.string() + "'"; }

TEST(HostileLaunch, BadInputsEndWithAMessageAndTheRightExitCode) {
  std::string pattern = (fs::temp_directory_path() / "yoink-hostile-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path dir = pattern;
  auto write = [&](const std::string& name, const std::string& text) {
    std::ofstream(dir / name, std::ios::binary) << text;
    return Quoted(dir / name);
  };
  const std::string profile = " --profile " + Quoted(dir / "profile");
  std::string longList;
  while (longList.size() <= 10'000) longList += "1-999999,";
  longList += "1";
  fs::create_symlink("/dev/full", dir / "full.png");

  struct Case {
    std::string args;
    int exitCode;
    std::string output;  // a fragment of what it prints
  };
  const std::vector<Case> cases = {
      {"--headless --frames 1 --profile ''", 2, "empty"},
      {"--headless --bot " + longList + profile, 2, "too long"},
      {"--headless --frames 1 --remote-config /dev/zero" + profile, 2, "larger than"},
      {"--headless --frames 1 --remote-config " + write("huge.json", R"({"BonusLevels": 1e400})") + profile, 2,
       "huge.json: number overflow"},
      {"--headless --frames 1 --remote-config " + write("deep.json", "{\"a\":" + std::string(100'000, '[')) + profile, 2,
       "deep.json: line 1, column 261: nested deeper than 256 levels"},
      {"--headless --script " + write("bom.txt", "\xEF\xBB\xBF" "boot\nwait 2f\n") + profile, 0, ""},
      {"--headless --script " + write("empty.txt", "") + profile, 1, "the script ran nothing"},
      {"--headless --script " + write("comments.txt", "# only\n\n   # words\n") + profile, 1, "the script ran nothing"},
      {"--headless --script " + write("pref.txt", "pref CurrentLevelKey 99999999999999999999\nboot\n") + profile, 1,
       "pref.txt:1: pref CurrentLevelKey 99999999999999999999: expected a whole number that fits 32 bits"},
      {"--headless --script " + write("move.txt", "boot\nmove 1 1 1e30\n") + profile, 1,
       "expected seconds from 0 to 100000, found '1e30'"},
      {"--headless --script " + write("deepvalue.txt", "remote BonusLevels " + std::string(100'000, '[') + std::string(100'000, ']') + "\nboot\n") +
           profile,
       1, "expected a value nested at most 256 deep"},
      // Saved ints at the ends of their range: no level sum, grid position or session count overflows.
      {"--headless --script " +
           write("toplevel.txt", "pref CurrentLevelKey 2147483647\npref NbSessionKey 2147483647\nboot\nwait 1\n"
                                 "expect log \"saved current level 2147483647 is outside 0..780; playing level 780\"\n"
                                 "expect pref NbSessionKey 2147483647\n") +
           profile,
       0, ""},
      {"--headless --script " +
           write("bottomlevel.txt", "pref CurrentLevelKey -2147483648\nboot\nwait 1\n"
                                    "expect log \"saved current level -2147483648 is outside 0..780; playing level 0\"\n") +
           profile,
       0, ""},
      {"--headless --frames 1 --screenshot " + Quoted(dir / "full.png") + profile, 1, "was not written"},
      {"--headless --frames 2 --url \"$(printf 'yoink://open\\n[error] forged\\033[2J')\"" + profile, 0,
       "yoink://open\\n[error] forged\\x1b[2J"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.substr(0, 200));
    ProgramRun o = RunYoink(c.args);
    EXPECT_EQ(o.exitCode, c.exitCode) << o.output.substr(0, 2000);
    EXPECT_NE(o.output.find(c.output), std::string::npos) << o.output.substr(0, 2000);
  }
  fs::remove_all(dir);
}

// A second copy of the game on a profile another one holds plays on, and says once,
// in the game, that its progress cannot be saved.
TEST(HostileLaunch, SecondCopyOnAProfileTellsThePlayerProgressIsNotSaved) {
  std::string pattern = (fs::temp_directory_path() / "yoink-second-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path dir = pattern;
  std::ofstream(dir / "notice.txt") << "boot\nawait 3 active SaveProblemNotice\nexpect value SaveProblemNotice.shown true\n"
                                       "expect log \"another copy of the game is using this profile\"\n"
                                       "wait 7\nexpect inactive SaveProblemNotice\n";
  std::ofstream(dir / "quiet.txt") << "boot\nwait 3\nexpect inactive SaveProblemNotice\n";
  const std::string profile = " --profile " + Quoted(dir / "profile");
  // The first copy's lock, as it holds it while it plays.
  fs::create_directories(dir / "profile");
  const int lock = ::open((dir / "profile" / "prefs.db.lock").c_str(), O_RDWR | O_CREAT, 0644);
  ASSERT_GE(lock, 0);
  ASSERT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);
  ProgramRun second = RunYoink("--headless --script " + Quoted(dir / "notice.txt") + profile);
  EXPECT_EQ(second.exitCode, 0) << second.output;
  ::close(lock);
  ProgramRun alone = RunYoink("--headless --script " + Quoted(dir / "quiet.txt") + profile);
  EXPECT_EQ(alone.exitCode, 0) << alone.output;
  fs::remove_all(dir);
}

}  // namespace
}  // namespace yoink

#endif  // YOINK_BINARY
