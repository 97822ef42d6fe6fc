#pragma once
// The numbers that tie a level number (what the player sees, 1 to 780) to the
// level resource it plays, and the few level numbers the flow treats apart.
//
// Before the progression list (balancing versions below 2) the numbering is
// fixed: levels 1 to 400 play the resources of the same number, and above 400
// the numbering skips the 19 resources 401 to 419, so level 401 plays resource
// 420 and level 780 resource 799.

#include <limits>

namespace yoink {

// The last level that plays the resource of its own number.
inline constexpr int kLastUnshiftedLevel = 400;
// How many resources the numbering skips after level 400.
inline constexpr int kSkippedResources = 19;
// The level before the last one (780): its win leads to the last level, whose
// own win stays at 780.
inline constexpr int kLevelBeforeLast = 779;
// The resource that the one-off flame bonus level stands before.
inline constexpr int kFlameLevelResource = 14;

// The resource number of level `id` in the fixed numbering. A number beyond any
// level (a script's call, a damaged save) maps to no resource rather than overflowing.
constexpr int LegacyResourceNumber(int id) {
  if (id <= kLastUnshiftedLevel) return id;
  if (id > std::numeric_limits<int>::max() - kSkippedResources) return std::numeric_limits<int>::max();
  return id + kSkippedResources;
}

}  // namespace yoink
