// The yoink program's exit codes and messages for scripts and flags. Runs only
// when the build tells the tests where the program is (YOINK_BINARY).

#include <gtest/gtest.h>

#ifdef YOINK_BINARY

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/helpers/run_yoink.h"

namespace yoink {
namespace {

namespace fs = std::filesystem;

// Runs the built program once per row and compares its exit code and a fragment of its output. The
// rows expect 2 when the arguments are refused, 1 when a script or bot run fails and 0 otherwise.
// Scripts and the profile live in a temporary folder that is removed at the end.
TEST(ScenarioBinary, ExitCodesAndMessages) {
  std::string pattern = (fs::temp_directory_path() / "yoink-binary-test-XXXXXX").string();
  // mkdtemp creates the folder and writes its real name over the X's in place, so it needs a
  // writable buffer, and dir must be built from pattern after this call.
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path dir = pattern;
  // Each stream is a temporary that closes at the end of its statement, so the script is fully on
  // disk before the program reads it.
  std::ofstream(dir / "fail.txt") << "boot\nexpect active Nobody\nquit\n";
  std::ofstream(dir / "ok.txt") << "boot\nwait 3f\nexpect log \"started in\"\n";
  const std::string profile = "--profile " + (dir / "profile").string();

  struct Case {
    std::string args;
    int exitCode;
    std::string output;  // a fragment
  };
  // The failing expectation is the second line of fail.txt, hence fail.txt:2 in its row. The two
  // rows with a profile run one after the other in the same folder.
  const std::vector<Case> cases = {
      {"--version", 0, "yoink "},
      {"--frobnicate", 2, "frobnicate"},
      {"--bot 1", 2, "--headless"},
      {"--headless --frames lots", 2, "lots"},
      {"--headless --screenshot shot.jpg", 2, "ending in .png"},
      {"--headless --bot 1-x", 2, "1-x"},
      {"--windowed --fullscreen", 2, "excludes"},
      {"--headless --script " + (dir / "missing.txt").string(), 2, "missing.txt"},
      {"--headless --script " + (dir / "fail.txt").string(), 1,
       "fail.txt:2: expect active Nobody: expected Nobody active, found it inactive or missing"},
      {"--headless --script " + (dir / "ok.txt").string(), 0, ""},
      {"--headless --frames 2 " + profile, 0, "started in"},
      {"--headless --bot 9999 " + profile, 1, "lv9999 fail"},
      {"--headless --frames 1 --content " + (dir / "nowhere").string(), 2, "no game content in the folder given"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    ProgramRun o = RunYoink(c.args);
    EXPECT_EQ(o.exitCode, c.exitCode) << o.output;
    EXPECT_NE(o.output.find(c.output), std::string::npos) << o.output;
  }
  // The test itself never creates the profile folder, so these files show that the program made it
  // and wrote there.
  EXPECT_TRUE(fs::exists(dir / "profile" / "prefs.db"));
  EXPECT_TRUE(fs::exists(dir / "profile" / "yoink.log"));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace yoink

#endif  // YOINK_BINARY
