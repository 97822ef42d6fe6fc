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

#include <glm/vec2.hpp>

#include <iosfwd>
#include <string>
#include <vector>

namespace yoink {

class DragHand;

struct BotOptions {
  std::vector<int> levels;     // level resources "Level/lv<N>"
  bool all = false;            // every "Level/lv<N>" in the content folder
  bool list = false;           // only print the levels that would be played
  std::string contentDir;      // empty: the process's content folder (DefaultContentDir)
  float timeLimit = 40.0f;     // game seconds a level may take to end
  float dragSpeed = 6.0f;      // world units per second along the hint path
  std::string screenshotDir;   // non-empty: "<name>-start.png", "<name>-drag.png" and, on a win,
                               // "<name>-win.png" (the level's ending staged, 2.4 s on)
};

// One point of a drag: the finger goes there, then holds still `wait` seconds
// (the level's hint path marks a hold by a point named like "P3 wait 1.5").
struct BotStep {
  glm::vec2 at{0.0f};
  float wait = 0;
};

// One level to play: a resource path under the content folder, a level file
// anywhere (fixtures), or a level's JSON text (tools that try levels before
// writing them); `name` labels the report line (and the file in errors).
// By default the drag follows the level's hint path; `route` replaces it, and
// `straight` drags straight from the hand to the target instead (the move a
// level must not be won by).
struct BotLevel {
  std::string name;
  std::string resourcePath;
  std::string file;
  std::string jsonText;
  std::vector<BotStep> route;
  bool straight = false;
  bool skipTapCheck = false;   // leave out the tap at the start (already checked on an earlier run)
};

struct BotResult {
  std::string name;
  bool won = false;
  float seconds = 0;           // game time from the press to the outcome
  std::string detail;          // why it did not win ("" when it won)
  int maxWraps = 0;            // most wrap points the arm held during the drag
  float pathLength = 0;        // length of the dragged route, world units
  float waited = 0;            // seconds held still along the route
  float cpuSeconds = 0;        // processor time the run took
};

// The hold a hint point's name asks for: "P3 wait 1.5" holds 1.5 s; 0 without one.
float HoldSecondsInName(const std::string& pointName);

// Bounds on a route that a drag follows: no level reaches further than this from
// its hand (the view is about 11 x 19 units), no hold lasts longer, and a whole
// drag fits in kMaxRouteSeconds. Past them a far point or a long hold would make
// the drag run for hours, or for ever once float steps stop moving the finger.
inline constexpr float kMaxHintReach = 100.0f;
inline constexpr float kMaxHoldSeconds = 60.0f;
inline constexpr float kMaxRouteSeconds = 300.0f;

// Why `route`, dragged from `start` at `speed` world units a second, cannot be
// played ("hint point 3 at (1e+07, 0) is 1e+07 units from the hand (at most 100)"),
// or empty when it can.
std::string RouteProblem(const std::vector<BotStep>& route, glm::vec2 start, float speed);

// The hand's hint path as drag steps, in world units: its points in order, each
// with the hold its name asks for. Empty when the level has no hint path.
std::vector<BotStep> HintRoute(const DragHand& hand);

// A level file anywhere (fixtures), labelled `name` in the report.
BotLevel LevelFromFile(std::string name, std::string file);
// A level resource of the content folder ("Level/lv12"), labelled by its path.
BotLevel LevelFromResource(std::string path);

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
