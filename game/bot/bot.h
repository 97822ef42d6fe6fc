#pragma once
// The bot: plays levels headless the way a player would, by following each
// level's hint path. For every level it builds a bare scene (a camera and the
// level), first checks that a press and release at the hand's start does not
// win, then presses on the hand, drags the pointer through the hint path's
// points in order, releases over the end of the path and waits for the outcome.
//
// A level is won when its hand, back with the target, calls for the win
// (DragHand::Outcome(): the moment GameController::DoWin is called, 1 s after
// arriving); lost when it calls for the loss, or when nothing ends the level
// within the time limit.
//
//   BotOptions o;
//   o.levels = {1, 2, 3};
//   int code = RunBot(o, std::cout);   // "lv1 win 6.4s" ... "3 passed, 0 failed"

#include <iosfwd>
#include <string>
#include <vector>

namespace yoink {

struct BotOptions {
  std::vector<int> levels;     // level resources "Level/lv<N>"
  bool all = false;            // every "Level/lv<N>" in the content folder
  bool list = false;           // only print the levels that would be played
  std::string contentDir;      // empty: the content folder of the build
  float timeLimit = 40.0f;     // game seconds a level may take to end
  float dragSpeed = 6.0f;      // world units per second along the hint path
  std::string screenshotDir;   // non-empty: "<name>-start.png", "<name>-drag.png" and, on a win,
                               // "<name>-win.png" (the level's ending staged, 2.4 s on)
};

// One level to play: a resource path under the content folder, or a level file
// anywhere (fixtures); `name` labels the report line.
struct BotLevel {
  std::string name;
  std::string resourcePath;
  std::string file;
};

struct BotResult {
  std::string name;
  bool won = false;
  float seconds = 0;           // game time from the press to the outcome
  std::string detail;          // why it did not win ("" when it won)
};

BotResult PlayLevel(const BotLevel& level, const BotOptions& options);

// The level numbers "Level/lv<N>" found in the content folder, ascending.
std::vector<int> AvailableLevels(const std::string& contentDir);

// Plays the levels the options name, one line each ("lv12 win 6.4s",
// "lv3 lose 4.1s: the arm crossed a trap"), then "N passed, M failed".
// Returns 0 when every level was won (and there was at least one), else 1.
int RunBot(const BotOptions& options, std::ostream& out);

// One report line for a result.
std::string BotLine(const BotResult& r);

}  // namespace yoink
