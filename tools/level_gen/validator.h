#pragma once
// The content validator: every level resource the game's numbering can reach,
// under both numbering schemes and with or without the rebalanced variants,
// loads without a content error; every level and variant is won by the bot
// from its hint path; none past level 5 is won by dragging straight at the
// target; and no two levels are near-duplicates (similarity.h).

#include "tools/level_gen/similarity.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace yoink::levelgen {

// The parts of the game's setup the numbering depends on, as the content holds them.
struct Numbering {
  std::vector<int> progression;      // the progression list, one resource number per line
  std::vector<int> balancedLevels;   // GameController.balancedLevels in Scenes/Main.json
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
};

struct ValidateReport {
  int resources = 0;                 // reachable resources checked
  int played = 0;                    // of them played by the bot (twice: hint path, straight drag)
  double botCpuSeconds = 0;          // processor time of all the bot's games
  double totalCpuSeconds = 0;
  std::vector<std::string> errors;   // one line per fault; empty when the content is sound
  SimilarityReport similarity;
};

// `log`, when given, gets one line per resource as it is checked.
ValidateReport Validate(const ValidateOptions& o, std::ostream* log);

}  // namespace yoink::levelgen
