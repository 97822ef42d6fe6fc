#pragma once
// Mending levels whose hint path no longer wins (after a change to the game's
// rules, say the arm's crossing test): each reachable level the bot plays is
// played from its hint path; one that loses (or whose hint path has made it a
// near-duplicate of an earlier level by position) gets, in this order,
//   1. its own hint path with a hold added or lengthened at one of its points,
//   2. a fresh route from the solver, searched ever wider,
//   3. a small nudge (at most `maxNudge` units) of one of the traps or posts
//      nearest its old hint path, solved again,
// and a change is kept only when the level then wins from its new hint path in
// the bot (as `yoink --bot` and the content validator play it) and shows no
// fault by the one-file rules (`level_gen check`) it did not show before, nor
// any new near-duplicate.

#include <iosfwd>
#include <string>
#include <vector>

namespace yoink::levelgen {

struct MendOptions {
  std::string contentDir;           // empty: the build's content folder
  std::vector<std::string> only;    // resource paths ("Level/lv106"); empty: every reachable level
  int shard = 0, shards = 1;        // mend only every shards-th level of the list, from the shard-th
  float maxNudge = 0.3f;            // world units a trap or post may be moved
  int nudgeObjects = 4;             // how many of the pieces nearest the old hint path may be moved
  bool write = true;                // false: only report what would be mended
  std::ostream* log = nullptr;      // one line per level looked at, and per kept change
};

enum class MendKind { Sound, Hold, Route, Nudge, Unmended };
const char* MendKindName(MendKind k);

struct MendOutcome {
  std::string path;                 // "Level/lv106"
  MendKind kind = MendKind::Sound;
  std::string detail;               // what was changed, or why nothing could be
};

std::vector<MendOutcome> MendLevels(const MendOptions& o);

}  // namespace yoink::levelgen
