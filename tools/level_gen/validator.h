#pragma once
// The content validator: every level resource the game's numbering can reach,
// under both numbering schemes and with or without the rebalanced variants,
// loads without a content error and is won from its hint path both by the bot
// (which taps and waits first) and by a player's drag the moment the level
// opens (PlayHintAtOnce), and:
//   - none past level 5 is won by dragging straight at the target at once, at
//     any of three speeds;
//   - a straight drag after a wait wins only a level with something timed in it,
//     and such timing-only levels are at most 3% of the series;
//   - past level 120, no route wound round a single post wins;
//   - no hint path circles a post completely;
//   - the layout rules hold (layout_checks.h): no pictures drawn over each
//     other, nothing under the HUD, the dressing clear of the title;
//   - no two levels are near-duplicates by position, pieces or recipe (similarity.h);
//   - among the generated levels (101-780 in play order) every gadget kind
//     appears in at least 15 levels, no recipe fills more than 3% of them and no
//     two neighbours share a recipe.

#include "game/bot/bot.h"
#include "tools/level_gen/similarity.h"
#include "tools/level_gen/thought.h"

#include <nlohmann/json.hpp>

#include <iosfwd>
#include <map>
#include <string>
#include <vector>

namespace yoink::levelgen {

// The parts of the game's setup the numbering depends on, as the content holds them.
struct Numbering {
  std::vector<int> progression;      // the progression list, one resource number per line
  std::vector<int> balancedLevels;   // GameController.balancedLevels in Scenes/Main.json
  int balancingVersion = 0;          // GameConfig.balancingVersion in Scenes/Main.json
  std::vector<std::string> errors;   // what could not be read, naming file, field and value
};
Numbering ReadNumbering(const std::string& contentDir);

// Parses the progression list text: lines end in "\r\n", each an integer.
// Errors name `file`, the line and what was found there.
std::vector<int> ParseProgression(const std::string& text, const std::string& file, std::vector<std::string>& errors);

// One reachable resource and the lowest level number it is played under.
struct Reachable {
  std::string path;                  // "Level/lv12", "BalancedLevels/lv57", "BonusLevels/Maze/lv2"
  int firstLevel = 0;                // the lowest level number it is reached from
  bool playable = true;              // false for the bonus levels (mini-games the bot does not play)
};
std::vector<Reachable> ReachablePaths(const Numbering& n);
// The resource number the game plays for level `id` under the numbering's balancing version.
int PlayedResource(const Numbering& n, int id);

struct ValidateOptions {
  std::string contentDir;            // empty: the build's content folder
  int straightAllowedUpTo = 5;       // level numbers whose straight drag may win
  // Hand-made levels about when rather than where (the door of 11, the
  // flickering laser of 12): a quick straight pull is their answer.
  std::vector<std::string> straightIsTheAnswer = {"Level/lv11", "Level/lv12"};
  bool similarity = true;
  // Play only every n-th level with the bot (the others are still loaded and
  // compared); 1 plays them all. A slow build (the sanitizers) samples.
  int playEvery = 1;
  // Only the levels whose first level number lies in [firstLevel, lastLevel]
  // are checked one by one (0: no bound); the series-wide rules still look at all.
  int firstLevel = 0, lastLevel = 0;
  std::vector<float> straightSpeeds = {3.0f, 6.0f, 12.0f};  // world units per second
  std::vector<float> straightWaits = {1.5f, 3.0f};          // seconds held at the hand before the straight drag
  float timingOnlyShare = 0.03f;
  int singlePostAfter = 120;         // level numbers past which no single-post route may win
  int firstGeneratedLevel = 101;     // the variety rules apply from this level number on
  int minGadgetLevels = 15;
  float maxRecipeShare = 0.03f;
  bool variety = true;
  // False: only the first rules (loads, hint wins, one straight drag at the hint's
  // speed, no positional near-duplicates), for content made before the others.
  bool strict = true;
  // The rules above the first ones hold for levels from this number on (both
  // levels of a near-duplicate pair); 0: all of them.
  int strictFrom = 0;
  // True: those rules hold only for the levels laid out from a recipe.
  bool strictRecipeLevelsOnly = false;
  std::string measuredCsv;           // recipes of the generated levels; empty: tools/level_gen/measured.csv
  // The hint must also win dragged the moment the level opens (PlayHintAtOnce)
  // for the levels first played up to this number (0: every level).
  int hintAtOnceUpTo = 0;
};

struct ValidateReport {
  int resources = 0;                 // reachable resources checked
  int played = 0;                    // of them played by the bot (twice: hint path, straight drag)
  double botCpuSeconds = 0;          // processor time of all the bot's games
  double totalCpuSeconds = 0;
  std::vector<std::string> errors;   // one line per fault; empty when the content is sound
  std::map<std::string, int> faultsByRule;  // "straight", "layout", ... -> faults found
  SimilarityReport similarity;
  std::vector<std::string> timingOnly;      // levels a straight drag after a wait wins
  std::map<std::string, int> gadgetLevels;  // gadget kind -> generated levels showing it
  std::map<std::string, int> recipeLevels;  // recipe -> generated levels made from it
  int neighbourRepeats = 0;                 // generated neighbours in play order sharing a recipe
  std::map<int, Thought> thought;           // level number (play order) -> its hint path's measure
};

// The figures of a report: faults by rule, variety, timing-only levels.
std::string FormatFigures(const ValidateReport& r);
// Every gadget kind the game has: the gadget prefabs and the saw on its rail.
std::vector<std::string> AllGadgetKinds(const std::string& contentDir);

// The rules one level is checked by through play, for a level played as number
// `level` (0: none of the level-number rules apply): the straight drags, at once
// and after a wait, and the single-post routes.
struct PlayCheck {
  std::vector<std::pair<std::string, std::string>> faults;  // (rule, text)
  bool timingOnly = false;         // a straight drag after a wait wins, and something in it is timed
  double cpuSeconds = 0;
};
struct LevelShapes;
PlayCheck CheckByPlay(const nlohmann::json& level, const LevelShapes& shapes, const std::string& path, int levelNumber,
                      const ValidateOptions& o);

// The level's hint path as drag steps, holds included.
std::vector<BotStep> HintSteps(const nlohmann::json& level);

// How many frames after the level is built a player's drag of the hint begins
// when it starts the moment the level opens (a scenario's follow-hint after the
// screen fade): the game builds the level under the fade, which clears 0.5 s
// later. The bot presses 0.2 s in and first taps and waits 1.5 s, so a level's
// timed traps meet the two drags in different phases. (Measured: levels 9, 28,
// 33 and 40 are won by follow-hint after a wait of N frames exactly when the
// bot, holding on the hand, starts its drag N + 18 frames after its press.)
inline constexpr int kPlayerStartFrames = 30;
// The level's hint path dragged from that start as follow-hint drags it: at 6
// units a second, evenly over whole frames, holding where a point asks.
BotResult PlayHintAtOnce(const nlohmann::json& level, const LevelShapes& shapes, const std::string& path,
                         const ValidateOptions& o);

// `log`, when given, gets one line per resource as it is checked.
ValidateReport Validate(const ValidateOptions& o, std::ostream* log);

}  // namespace yoink::levelgen
