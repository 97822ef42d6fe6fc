#pragma once
// The series: what each generated level slot asks the generator for (its
// difficulty on the rising, saw-toothed curve; which mechanics are known by
// then; whether it is the first meeting with one), the table of measured
// levels (tools/level_gen/measured.csv), and the play order built from it.

#include "game/flow/level_numbering.h"
#include "tools/level_gen/generator.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace yoink::levelgen {

constexpr int kFirstGenerated = 41;   // lv1 .. lv40 are made by hand
// The series is the game's levels (game/flow/level_numbering.h), their
// resources numbered up to kLastResource.
constexpr int kSeriesLength = kLevelCount;

// The mechanics a slot may draw on grew over time: a level is made again (its
// easier variant, from its seed) with the pool of the series it was made in.
// Series 1: the mechanics up to the mousetrap; series 2 adds the lamp, the
// camera and smoke, the car and the fish.
constexpr int kSeries = 2;

struct Slot {
  int resource = 0;
  int series = kSeries;               // the series whose pool it draws on
  float difficulty = 0;
  std::vector<Mechanic> pool;         // the mechanics a player knows by this level
  bool introduce = false;             // pool.front() is met here for the first time
};
Slot PlanSlot(int resource, int series = kSeries);
// The level that first shows a mechanic.
int IntroLevel(Mechanic m);

// The recipe levels 101-780: chapters of twenty, each opening on a breather,
// with a second breather at its middle and a set piece at its end, the whole
// rising from chapter to chapter.
constexpr int kFirstRecipeLevel = 101;
constexpr int kChapterLength = 20;
float ChapterCurve(int level);       // the planned difficulty, 0..1
bool PlannedBreather(int level);     // a chapter's first level or its middle one

// A fall in the curve that no chapter plans: in play order from the first
// recipe level, a level scoring lower than the one before it by more than a
// third of the running mean of the nine before it, and no planned breather.
struct CurveDrop {
  int level;
  float from, to, runningMean;
};
// `scoreAt(level)` is the level's measured score, or none for a level not on
// the curve (a band level), which starts the running mean again.
std::vector<CurveDrop> UnplannedDrops(const std::function<std::optional<float>(int)>& scoreAt);

struct RecipeSlot {
  int level = 0;
  int resource = 0;
  std::string recipe;
  float difficulty = 0;
  std::vector<std::string> fallbacks;  // other recipes that fit, best first (none shared with the neighbours)
};
// The plan of the whole range, the same however it is later split up: each slot
// the recipe that best fits the curve, used least so far, never the one before,
// no recipe more than 3% of the levels.
std::vector<RecipeSlot> PlanRecipeSlots(int firstLevel = kFirstRecipeLevel, int lastLevel = kSeriesLength);

// One measured level: how it was made and what the solver found.
struct Measured {
  int resource = 0;
  std::string variant;                // "" for Level/, "balanced" for BalancedLevels/
  unsigned long long seed = 0;        // 0 for a hand-made level
  float target = 0;                   // the difficulty asked of the generator
  float score = 0;                    // the measured difficulty
  int trials = 0;
  float length = 0;
  int wraps = 0;
  float waited = 0;
  std::string mechanics;              // names joined by '+'
  std::string kit;
  int series = kSeries;               // the series it was made in (1 where the row has no such field)
  std::string recipe;                 // the recipe it was made from ("" for older rows and hand-made levels)
};
std::string CsvHeader();
std::string CsvLine(const Measured& m);
// Rows of every file given; errors name the file and line.
std::vector<Measured> ReadCsv(const std::string& file, std::vector<std::string>& errors);

// The play order: the hand-made levels first, as made; then the generated ones
// placed on the target curve by measured difficulty (the easiest on the
// breathers), each mechanic's first level before every other level using it.
// `levels` are the Level/ rows; returns 780 resource numbers.
std::vector<int> BuildProgression(const std::vector<Measured>& levels);
std::string ProgressionText(const std::vector<int>& order);

// The play order of the recipe levels: levels 1-100 as numbered; then the
// levels from 101 on in blocks of twenty by measured score, one block a chapter,
// each chapter's twenty placed by measured score: the easiest opens it, the
// next easiest is its mid-chapter breather, the hardest is its set piece and the
// rest rise in each half; neighbours never share a recipe where a swap inside
// the chapter can avoid it. `rows` are the Level/ rows (recipe levels carry their
// recipe). Returns 780 resource numbers.
std::vector<int> ChapterProgression(const std::vector<Measured>& rows);  // CR LF after every line

}  // namespace yoink::levelgen
