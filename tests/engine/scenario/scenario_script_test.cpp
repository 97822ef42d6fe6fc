// Scenario scripts as text: splitting words, and everything the runner refuses
// before a single line runs.

#include "engine/scenario/script.h"
#include "tests/engine/scenario/scenario_test_util.h"

#include <gtest/gtest.h>

#include <vector>

namespace yoink {
namespace {

// Checks how scenario text is read, first one line through SplitWords, then a whole text through
// ParseScript, then a full RunScript with a bad line in it. The tables pair a line with the words
// or the message it must give, so a new rule is usually one more row. Messages are matched as
// fragments or prefixes, which leaves their tails free to change. The full runs also check that no
// boot happens, so a typo late in a script is found before the game starts.
struct SplitCase {
  std::string line;
  std::vector<std::string> words;
  std::string error;  // fragment, when it must fail
};

TEST(ScenarioScript, SplitsWordsLikeAShell) {
  // A # opens a comment just at the start of a word: #1 is dropped, while a#1 and "#1" are kept.
  // Quotes group characters without ending the word, so 'It''s' is two quoted pieces that join
  // into Its.
  const std::vector<SplitCase> cases = {
      {"press 540 960", {"press", "540", "960"}, ""},
      {"  move\t1  2   0.5 ", {"move", "1", "2", "0.5"}, ""},
      {R"(click "Play Again")", {"click", "Play Again"}, ""},
      {R"(click 'It''s')", {"click", "Its"}, ""},
      {R"(expect text Title "say \"hi\"")", {"expect", "text", "Title", R"(say "hi")"}, ""},
      {R"(pref Name '"two words"')", {"pref", "Name", R"("two words")"}, ""},
      {R"(call A.B a\ b)", {"call", "A.B", "a b"}, ""},
      {"wait 1 # then look", {"wait", "1"}, ""},
      {"click #1", {"click"}, ""},
      {"click a#1", {"click", "a#1"}, ""},
      {R"(click "#1")", {"click", "#1"}, ""},
      {R"(expect text T "")", {"expect", "text", "T", ""}, ""},
      {"# only a comment", {}, ""},
      {R"(click "Play)", {}, "closing \" quote"},
      {"click 'Play", {}, "closing ' quote"},
      {R"(click Play\)", {}, "after the backslash"},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.line);
    std::string error;
    std::vector<std::string> words = SplitWords(c.line, &error);
    // The error field picks the branch: a row without a fragment must split cleanly, and the
    // others must fail.
    if (c.error.empty()) {
      EXPECT_EQ(error, "");
      EXPECT_EQ(words, c.words);
    } else {
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
      // A failed split gives back no words at all, not the ones before the fault: click "Play must
      // not come back as click alone.
      EXPECT_TRUE(words.empty());
    }
  }
}

TEST(ScenarioScript, KeepsLineNumbersPastBlankAndCommentLines) {
  ParsedScript s = ParseScript("# intro\n\nboot\r\n   \n  wait 2f  \n\"broken\n", "a.txt");
  ASSERT_EQ(s.lines.size(), 2u);
  EXPECT_EQ(s.lines[0].number, 3);
  EXPECT_EQ(s.lines[0].text, "boot");
  EXPECT_EQ(s.lines[1].number, 5);
  EXPECT_EQ(s.lines[1].text, "wait 2f");
  ASSERT_EQ(s.errors.size(), 1u);
  EXPECT_EQ(s.errors[0].number, 6);
}

// One bad line and the start of the message it must give. A message may stop early, as "expected a
// command (" does, so that the list of commands can grow without touching the row.
struct InvalidCase {
  std::string line;
  std::string message;  // what follows "test.txt:2: <line>: "
};

TEST(ScenarioScript, RejectsMalformedLinesBeforeRunning) {
  // The quoted text shows how far reading got: 2.5f loses its f before the number is judged, so
  // the message shows '2.5', while -2f fails the range check and is shown whole. 3000000000 is a
  // whole number but lies above 2147483647, the largest signed 32-bit value.
  const std::vector<InvalidCase> cases = {
      {"jump 3", "expected a command ("},
      {"press 10", "expected press X Y, found 1 argument"},
      {"press 10 abc", "expected a number for Y, found 'abc'"},
      {"press 10 1e999", "expected a number for Y, found '1e999'"},
      {"move 1 2 -1", "expected SECONDS of 0 or more, found '-1'"},
      {"wait", "expected wait SECONDS | wait Nf, found no arguments"},
      {"wait 3x", "expected a number for SECONDS, found '3x'"},
      {"wait -2f", "expected a frame count from 0f to 10000000f, found '-2f'"},
      {"wait 2.5f", "expected a whole number for FRAMES (like 10f), found '2.5'"},
      {"screen 0 100", "expected a screen size from 1 to 16384 pixels a side, found 0x100"},
      {"profile old", "expected profile fresh, found 'old'"},
      {"pref Level true", "expected a number or a text, found 'true'"},
      {"pref Level 3000000000", "expected a whole number that fits 32 bits, found '3000000000'"},
      {"clock tomorrow", "expected a date and time like 2026-12-23T10:00, found 'tomorrow'"},
      {"boot now", "expected boot, found 1 argument"},
      {"call Player", "expected method as Type.method, found 'Player'"},
      {"expect", "expected an expectation (active, inactive, log, no-screen, pref, screen, text, value), found nothing"},
      {"expect happy Player", "expected an expectation (active, inactive, log, no-screen, pref, screen, text, value), found 'happy'"},
      {"expect value Player.lives ~ 3", "expected an operator (< <= > >= !=), found '~'"},
      {"expect value Player.lives > many", "expected a number after >, found 'many'"},
      {"expect value lives 3", "expected field as Type.field, found 'lives'"},
      {"expect active", "expected expect active NAME|tag:TAG, found no arguments"},
      {"await soon expect active A", "expected a number for SECONDS, found 'soon'"},
      {"await 2 sparkle", "expected an expectation ("},
      {"screenshot shot.jpg", "expected a file name ending in .png, found 'shot.jpg'"},
      {"click", "expected click TEXT | click /PATH, found no arguments"},
  };
  for (const InvalidCase& c : cases) {
    SCOPED_TRACE(c.line);
    // The bad line sits second, between two well-formed ones. A runner that executed lines as it
    // read them would boot before meeting it, and r.boots would then be 1.
    ScriptResult r = RunScript("boot\n" + c.line + "\nexpect log never\n");
    EXPECT_EQ(r.exitCode, 1);
    std::string prefix = "test.txt:2: " + c.line + ": ";
    // rfind with position 0 can match only at the very start, so this error must be the first
    // thing in the report.
    EXPECT_EQ(r.report.rfind(prefix + c.message, 0), 0u) << r.report;
    EXPECT_EQ(r.boots, 0) << "nothing runs when a line is malformed";
  }
}

TEST(ScenarioScript, ReportsEveryMalformedLine) {
  ScriptResult r = RunScript("press 1\nboot\nfly\nclick \"x\n");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.report.find("test.txt:1: press 1: expected press X Y"), std::string::npos) << r.report;
  EXPECT_NE(r.report.find("test.txt:3: fly: expected a command"), std::string::npos) << r.report;
  EXPECT_NE(r.report.find("test.txt:4: click \"x: expected a closing \" quote, found the end of the line"),
            std::string::npos)
      << r.report;
}

}  // namespace
}  // namespace yoink
