#pragma once
// Level numbering and planning: which level resource a level number (what the
// player sees, 1 to 780) plays, how the progression list is read, and which
// resources have a bonus level or the flame level played before them. The game
// controller plays by these rules; the level tools plan, write and check the
// content by the same ones.
//
// Before the progression list (balancing versions below 2) the numbering is
// fixed: levels 1 to 400 play the resources of the same number, and above 400
// the numbering skips the 19 resources 401 to 419, so level 401 plays resource
// 420 and level 780 resource 799.

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace yoink {

// ---------------------------------------------------------------- the series

// How many levels the series has.
inline constexpr int kLevelCount = 780;
// The last level that plays the resource of its own number.
inline constexpr int kLastUnshiftedLevel = 400;
// How many resources the numbering skips after level 400.
inline constexpr int kSkippedResources = 19;
// The resource the last level plays in the fixed numbering: the highest
// resource number a level of the series has.
inline constexpr int kLastResource = kLevelCount + kSkippedResources;
// The level before the last one: its win leads to the last level, whose own
// win stays at 780.
inline constexpr int kLevelBeforeLast = kLevelCount - 1;

// The resource number of level `id` in the fixed numbering. A number beyond any
// level (a script's call, a damaged save) maps to no resource rather than overflowing.
constexpr int LegacyResourceNumber(int id) {
  if (id <= kLastUnshiftedLevel) return id;
  if (id > std::numeric_limits<int>::max() - kSkippedResources) return std::numeric_limits<int>::max();
  return id + kSkippedResources;
}

// ---------------------------------------------------------------- the progression list

// From this balancing version on, the progression list numbers the levels.
inline constexpr int kFirstListBalancingVersion = 2;
// The list's lines after this many are played a second time once the list runs
// out: a list of n lines numbers n + (n - 20) levels.
inline constexpr size_t kListLinesPlayedOnce = 20;

// The resource numbers of a progression list's text as written: lines split at
// CR LF (a final line break ends no extra line). Throws std::runtime_error naming
// `fileLabel` and the line for a line that is not a positive whole number.
std::vector<int> ProgressionLines(std::string_view text, std::string_view fileLabel);
// The list the game plays: ProgressionLines, then its lines 21 to the end again.
std::vector<int> ProgressionList(std::string_view text, std::string_view fileLabel);

constexpr bool PlaysProgressionList(int balancingVersion) { return balancingVersion >= kFirstListBalancingVersion; }
// Whether `list` has an entry for level `id`.
inline bool ListHasLevel(const std::vector<int>& list, int id) {
  return id >= 1 && static_cast<size_t>(id) <= list.size();
}
// The resource level `id` plays: its list entry when the balancing version plays
// the list and the list has one, else the fixed numbering's.
inline int PlayedResourceNumber(int balancingVersion, const std::vector<int>& list, int id) {
  if (PlaysProgressionList(balancingVersion) && ListHasLevel(list, id)) return list[static_cast<size_t>(id - 1)];
  return LegacyResourceNumber(id);
}

// ---------------------------------------------------------------- bonus and flame slots

// A bonus level is played before the first play of every fifth resource from
// resource 8 on (8, 13, 18, ...) when the remote setting BonusLevels is not 0.
inline constexpr int kFirstBonusSlot = 8;
inline constexpr int kBonusSlotSpacing = 5;
constexpr bool IsBonusSlot(int resource) {
  return resource >= kFirstBonusSlot && (resource - kFirstBonusSlot) % kBonusSlotSpacing == 0;
}
// The HUD's bonus bar counts the levels towards the next slot, from the resource
// one spacing before the first slot on: 0 at a slot (and at resource 3), then 1 to 4.
inline constexpr int kFirstBonusBarResource = kFirstBonusSlot - kBonusSlotSpacing;
constexpr bool ShowsBonusBar(int resource) { return resource >= kFirstBonusBarResource; }
constexpr int BonusBarStep(int resource) { return (resource - kFirstBonusBarResource) % kBonusSlotSpacing; }

// The bonus levels a slot plays, each kind numbered from 1.
enum class BonusKind { Maze, WrapDots, SnapDots };
// A cycle of the slots plays six bonus levels: three mazes and three wrap-dots
// (alternating, mazes first, or wrap-dots first, as BonusLevels 1, 2 or 3 ask),
// or the six wrap-dots alone for any other value; then it starts again.
inline constexpr int kBonusLevelsPerCycle = 6;
inline constexpr int kMazeBonusLevels = kBonusLevelsPerCycle / 2;
inline constexpr int kWrapDotsBonusLevels = kBonusLevelsPerCycle;
// The snap-dots cycle (remote SnapDotsLevels 1) plays its own three in turn instead.
inline constexpr int kSnapDotsBonusLevels = 3;
// Whether the slot plays a maze rather than wrap-dots, given the BonusLevels
// setting and the next maze and wrap-dots numbers of the cycle.
constexpr bool BonusSlotPlaysMaze(int bonusLevelsSetting, int nextMaze, int nextWrapDots) {
  switch (bonusLevelsSetting) {
    case 1: return nextMaze <= nextWrapDots;
    case 2: return nextMaze <= kMazeBonusLevels;
    case 3: return nextWrapDots > kMazeBonusLevels;
    default: return false;
  }
}
// Whether the cycle has played all its bonus levels (the counts start again at 1).
constexpr bool BonusCycleDone(int nextMaze, int nextWrapDots) {
  return (nextMaze - 1LL) + (nextWrapDots - 1LL) >= kBonusLevelsPerCycle;  // wide: a damaged save may hold any count
}
// "BonusLevels/Maze/lv2" and the like.
std::string BonusLevelPath(BonusKind kind, int number);

// The one-off flame bonus level, played before the first play of resource 14
// when the remote setting FlameLevel is 1.
inline constexpr int kFlameLevelResource = 14;
inline constexpr std::string_view kFlameLevelPath = "BonusLevels/Flame/lv1";
// The saved "LastBonusLevel" once the flame level was won: it does not come again.
inline constexpr std::string_view kFlameLevelDone = "FlameLevel1";

}  // namespace yoink
