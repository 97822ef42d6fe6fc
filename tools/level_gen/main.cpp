// level_gen: makes, solves and checks the game's levels.
//
//   level_gen make --from 41 --to 799 [--shard 0 --shards 4] --csv out.csv
//   level_gen solve content/Level/lv57.json [--write]
//   level_gen measure --levels 1-40 --csv hand.csv         (hand-made levels: solver effort only)
//   level_gen measure --levels 41-799 --made m.csv --csv m.csv [--write]   (generated: solved again)
//   level_gen order --csv a.csv --csv b.csv ...           (progression list, rebalanced variants)
//   level_gen plot --csv ... --out curve.png
//   level_gen validate
//   level_gen shots --levels 41,57,... --out DIR
//   level_gen mend [--only Level/lv106,BalancedLevels/lv57] [--shard 0 --shards 4] [--dry-run]
//
// See docs/levels.md.

#include "engine/resources/resources.h"
#include "game/bot/bot.h"
#include "tools/level_gen/content_files.h"
#include "tools/level_gen/generator.h"
#include "tools/level_gen/layout_checks.h"
#include "tools/level_gen/level_pictures.h"
#include "tools/level_gen/level_shapes.h"
#include "tools/level_gen/mend.h"
#include "tools/level_gen/recipes.h"
#include "tools/level_gen/thought.h"
#include "tools/level_gen/plot.h"
#include "tools/level_gen/series.h"
#include "tools/level_gen/similarity.h"
#include "tools/level_gen/solver.h"
#include "tools/level_gen/validator.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>

namespace fs = std::filesystem;
using nlohmann::json;
using namespace yoink;
using namespace yoink::levelgen;

namespace {

// Every level file on disk, the easier variants included, as "Level/lvN" and
// "BalancedLevels/lvN" signatures.
std::vector<LevelSignature> SignaturesOnDisk(const std::string& dir) {
  // Names are built as folder, slash and file stem, so the folder tells a level from its easier
  // variant while both share the "lvN" ending. The callers rely on that form when they leave out a
  // level's own file or pair it with its variant.
  std::vector<LevelSignature> sigs;
  for (const char* folder : {"Level", "BalancedLevels"}) {
    // The error code keeps a missing folder from throwing: the loop then has nothing to walk, so a
    // content folder without easier variants still gives the signatures of its levels.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(fs::path(dir) / folder, ec)) {
      if (e.path().extension() != ".json") continue;
      std::string text;
      ReadWholeFile(e.path().string(), text);
      sigs.push_back(Signature(json::parse(text), std::string(folder) + "/" + e.path().stem().string(), dir));
    }
  }
  return sigs;
}


// Creates the parent folders first, so a level can be written into a folder that does not exist
// yet. Binary mode keeps the line ends exactly as LevelText made them on every platform. An
// existing file of that name is replaced.
bool WriteFile(const std::string& file, const std::string& text) {
  fs::create_directories(fs::path(file).parent_path());
  std::ofstream out(file, std::ios::binary);
  out << text;
  return static_cast<bool>(out);
}

// Joins the names with a plus and no spaces, for example "lamp+car", so that a level's whole list
// stays one field of its measured row. An empty list gives an empty string.
std::string Mechanics(const std::vector<Mechanic>& ms) {
  std::string s;
  for (Mechanic m : ms) s += (s.empty() ? "" : "+") + std::string(MechanicName(m));
  return s;
}

// Carries each step's place and hold over in route order. The hold has to go along with the place,
// because a route with timed waits does not replay from its points alone.
std::vector<HintPoint> HintOf(const std::vector<BotStep>& route) {
  std::vector<HintPoint> out;
  for (const BotStep& s : route) out.push_back({s.at, s.wait});
  return out;
}

// Mixes the base seed, the resource number and the attempt into one repeatable seed, so any shard
// gets the same rolls for a slot. The final remainder plus one keeps the result between 1 and
// 1000000007. It must not be 0: MakeOne and MakeRecipeLevel take a fixed seed of 0 as "none
// given", and a row with seed 0 counts as hand-made.
unsigned long long SlotSeed(unsigned long long base, int resource, int attempt) {
  unsigned long long x = base * 1000003ull + static_cast<unsigned long long>(resource) * 7919ull + static_cast<unsigned long long>(attempt);
  x ^= x >> 31;
  x *= 0xBF58476D1CE4E5B9ull;
  return (x ^ (x >> 29)) % 1000000007ull + 1;
}

// Generates a level for a slot: tries seeds until the solver wins it and the
// straight drag does not. A first meeting with a mechanic keeps the easiest of
// several such levels. Returns false when none of the tries worked.
bool MakeOne(const Slot& slot, unsigned long long baseSeed, bool ease, unsigned long long fixedSeed, const std::string& dir,
             const std::string& outFile, Measured& row, int maxAttempts, float maxScore,
             const std::vector<LevelSignature>* avoid = nullptr, const std::vector<Mechanic>& must = {}) {
  // A first meeting keeps the easiest of many: it must play gentler than every later use.
  const int keep = slot.introduce && !fixedSeed ? 12 : 1;
  // Counts the levels that passed every test, not the ones that became the best. With keep at 12
  // the loop ends after twelve passes or when the attempts run out, whichever comes first, and one
  // pass is enough to succeed.
  int kept = 0;
  json best;
  for (int attempt = 0; attempt < maxAttempts && kept < keep; ++attempt) {
    // With a fixed seed only the difficulty changes between attempts: three tries of a slot asked
    // at 0.5 run at 0.5, 0.4 and 0.3. Without one the seed changes each time, and from the ninth
    // attempt on the slot asks for 0.85 of its difficulty.
    GenParams p;
    p.seed = fixedSeed ? fixedSeed : SlotSeed(baseSeed, slot.resource, attempt);
    // After a run of failures the slot asks for a little less; a variant asks less and less.
    p.difficulty = slot.difficulty * (fixedSeed ? 1.0f - 0.2f * static_cast<float>(attempt)
                                                : (attempt < 8 ? 1.0f : 0.85f));
    p.only = slot.pool;
    p.introduce = slot.introduce;
    p.ease = ease;
    p.name = fmt::format("lv{}", slot.resource);
    GenLevel g = Generate(p);
    // Asked to show some mechanics: a roll without any of them is passed over
    // (so that the level's seed alone makes it again, as its easier variant does).
    if (!must.empty() && std::none_of(g.mechanics.begin(), g.mechanics.end(), [&](Mechanic m) {
          return std::find(must.begin(), must.end(), m) != must.end();
        }))
      continue;
    // The tests from here on are ordered by need: the solver's route is wanted for the score and
    // the hint path, and the hint path must be in the document before it is played back and
    // copied.
    SolveOptions so;
    so.contentDir = dir;
    SolveResult r = Solve(g.doc, p.name, so);
    if (!r.won) continue;
    // The empty route stands for the straight drag. A level it wins asks nothing of the player, so
    // the roll is dropped even though the solver has won it.
    if (TryRoute(g.doc, p.name, {}, true, dir).won) continue;
    float score = DifficultyScore(r);
    // The cap is how an easier variant is held to being easier: its callers pass 0.85 of the
    // original's score, while for ordinary levels they pass 1e9, which is no limit in practice.
    if (score > maxScore) continue;
    SetHintPath(g.doc, HintOf(r.route));
    if (avoid) {
      // Clear of every other level by a margin, so that a later neighbour cannot tip it over.
      LevelSignature mine = Signature(g.doc, p.name, dir);
      // The caller must already have taken the level's own old signature out of the list.
      // Otherwise a variant could be refused for being like the level it is made from.
      bool near = false;
      for (const LevelSignature& other : *avoid) near = near || Similarity(mine, other) >= kNearDuplicate - 0.05f;
      if (near) continue;
    }
    // The written file must play as it was solved.
    BotLevel check{p.name, "", "", g.doc.dump(), {}, false};
    BotOptions bo;
    bo.contentDir = dir;
    if (!PlayLevel(check, bo).won) continue;
    // The first pass is always stored, which makes row.score valid for the comparisons that
    // follow. Later ones only replace it when they score lower: passes of 3.1, 2.4 and 2.8 count
    // as three, and the 2.4 level is the one written. The caller's row thus doubles as the best so
    // far.
    if (kept++ > 0 && score >= row.score) continue;
    best = g.doc;
    // Stores the difficulty that was really asked for, after any lowering, together with the seed.
    // The order command feeds both back in, so its first attempt at a variant starts from the same
    // roll settings with only the easing added.
    row = Measured{slot.resource, ease ? "balanced" : "", p.seed, p.difficulty, score, r.trials, r.length, r.wraps,
                   r.waited, Mechanics(g.mechanics), g.kit, slot.series, g.recipe};
  }
  // The file is touched only after the search is over, so a slot that finds nothing leaves the
  // level already on disk as it was.
  if (kept == 0) return false;
  if (!WriteFile(outFile, LevelText(best))) {
    std::cerr << outFile << ": cannot be written\n";
    return false;
  }
  return true;
}

// Prefers the kinds the generator reports and falls back to the mechanics when it reports none.
// MakeRecipeLevel puts the result where MakeOne puts the mechanics, so both sorts of row fill the
// same field.
std::string Kinds(const GenLevel& g) {
  std::string s;
  for (const std::string& k : g.kinds) s += (s.empty() ? "" : "+") + k;
  return s.empty() ? Mechanics(g.mechanics) : s;
}

// The widths (seconds) of the route's hold windows: each hold is tried shorter
// and longer in quarter seconds, up to a second each way, and the window is the
// run of holds around it that still win.
std::vector<float> HoldWindows(const json& doc, const std::string& name, const std::vector<BotStep>& route, const std::string& dir) {
  // The result has one entry for each positive hold, in route order, and not one for each route
  // point. A route without holds gives an empty list and plays no games; each hold costs at most
  // eight.
  std::vector<float> out;
  for (size_t i = 0; i < route.size(); ++i) {
    if (route[i].wait <= 0) continue;
    // Starts at one quarter second for the hold as it stands. If a hold of 1.0 s also wins at
    // 0.75, 0.5 and 1.25 but loses at 0.25 and 1.5, the width is 0.25 + 3 * 0.25 = 1.0. Eight
    // winning neighbours give the greatest width, 2.25.
    float width = 0.25f;
    for (float dir1 : {-1.0f, 1.0f})
      for (int k = 1; k <= 4; ++k) {
        // A fresh copy each time, so that only this one hold differs from the winning route and
        // the other holds keep their own times.
        std::vector<BotStep> r = route;
        r[i].wait = route[i].wait + dir1 * 0.25f * static_cast<float>(k);
        // The hold cannot go below zero, so a short one has less room downwards: 0.5 s is tried at
        // 0.25 and 0, and the third step would be -0.25. The break leaves only this direction; the
        // longer holds are still tried.
        if (r[i].wait < 0) break;
        // Stops at the first loss, because the window is one unbroken run. A longer hold that wins
        // again further out belongs to another window and is not counted.
        if (!TryRoute(doc, name, r, false, dir).won) break;
        width += 0.25f;
      }
    out.push_back(width);
  }
  return out;
}

// The measure of a solved level: the thought its route takes, and a little for the solver's effort.
float ThoughtScore(const json& doc, const std::string& name, const SolveResult& r, const std::string& dir) {
  // The logarithm keeps the solver's effort a small share: 1 trial adds 0.4, 7 trials add 1.2 and
  // 50 trials about 2.3. The measure command uses the same formula for hand-made levels, so the
  // two must change together for their scores to stay comparable.
  LevelShapes shapes = ReadShapes(doc, name, ContentDirOr(dir));
  Thought t = MeasureThought(shapes, r.route, HoldWindows(doc, name, r.route, dir));
  return t.score + 0.4f * std::log2(1.0f + static_cast<float>(r.trials));
}

// The signatures of every level file on disk, read again when a file changes
// (the other shards write theirs meanwhile).
class DiskSignatures {
 public:
  explicit DiskSignatures(std::string dir) : dir_(std::move(dir)) {}
  // Returns the cache itself, not a copy. The next call may add to it or overwrite entries, so a
  // caller should not hold on to references into it across calls. Unchanged files cost only a look
  // at their write time. Signatures are never taken out, so a file removed after it was read still
  // counts.
  const std::vector<LevelSignature>& Fresh() {
    for (const char* folder : {"Level", "BalancedLevels"}) {
      std::error_code ec;
      for (const auto& e : fs::directory_iterator(fs::path(dir_) / folder, ec)) {
        if (e.path().extension() != ".json") continue;
        const std::string name = std::string(folder) + "/" + e.path().stem().string();
        // The time is taken before the content is read. If another shard writes in between, the
        // stored time is the older one, and the next call sees a difference and reads the file
        // again.
        auto when = fs::last_write_time(e.path(), ec);
        if (ec) continue;
        auto it = seen_.find(name);
        if (it != seen_.end() && it->second.first == when) continue;
        std::string text;
        try {
          if (!ReadWholeFile(e.path().string(), text)) continue;
          LevelSignature sig = Signature(json::parse(text), name, dir_);
          // A changed file overwrites its old signature in place. Entries are only ever added at
          // the end of the list, so the indices kept in the map stay right.
          if (it != seen_.end()) sigs_[it->second.second] = sig;
          else {
            seen_[name] = {when, sigs_.size()};
            sigs_.push_back(sig);
            continue;
          }
          // The new time is noted only after the signature was made. When reading or parsing
          // throws, the old time stays and the file is tried again on the next call.
          it->second.first = when;
        } catch (const std::exception&) {
          // A file being written by another shard: read it next time.
        }
      }
    }
    return sigs_;
  }

 private:
  std::string dir_;
  std::vector<LevelSignature> sigs_;
  // From level name to the write time last read and the index of its signature in sigs_.
  std::map<std::string, std::pair<fs::file_time_type, size_t>> seen_;
};

// Makes the level of a recipe slot: rolls seeds of the slot's recipe (then of
// its fallbacks) until a level keeps every rule the validator holds it to:
// its layout, a solver's win with no loop, no straight drag at once or after a
// wait, no single-post route, and the written file plays as solved.
bool MakeRecipeLevel(const RecipeSlot& slot, unsigned long long baseSeed, bool ease, unsigned long long fixedSeed,
                     const std::string& dir, const std::string& outFile, Measured& row, int maxAttempts, float maxScore,
                     std::string* why, DiskSignatures* disk = nullptr, size_t maxRecipes = 5) {
  // The slot's own recipe always comes first. A fixed seed means an existing level is being made
  // again in an easier form, so other recipes are left out: under them the same seed would give an
  // unrelated level.
  std::vector<std::string> recipes{slot.recipe};
  if (!fixedSeed) recipes.insert(recipes.end(), slot.fallbacks.begin(), slot.fallbacks.end());
  ValidateOptions vo;
  vo.contentDir = dir;
  // Counts the refusals by reason for the failure message, for example " layout:6 unsolved:3". The
  // reasons come out in alphabetical order because the map sorts them.
  std::map<std::string, int> rejected;
  for (size_t ri = 0; ri < recipes.size(); ++ri) {
    if (ri >= maxRecipes) break;
    // The first recipe gets all the attempts and each fallback a third, but at least three. With
    // 14 attempts and five recipes that is 14 + 4 * 4 = 30 rolls at most before the slot fails.
    const int attempts = ri == 0 ? maxAttempts : std::max(3, maxAttempts / 3);
    for (int attempt = 0; attempt < attempts; ++attempt) {
      GenParams p;
      // The offset for each recipe gives the fallbacks seeds of their own instead of repeating the
      // first recipe's rolls. The difficulty falls to 0.8 from the seventh attempt; with a fixed
      // seed it falls by a quarter of the slot's value each time: 1.0, 0.75, 0.5.
      p.seed = fixedSeed ? fixedSeed : SlotSeed(baseSeed + ri * 131ull, slot.resource, attempt);
      p.difficulty = slot.difficulty * (fixedSeed ? 1.0f - 0.25f * static_cast<float>(attempt) : (attempt < 6 ? 1.0f : 0.8f));
      p.ease = ease;
      p.recipe = recipes[ri];
      p.name = fmt::format("lv{}", slot.resource);
      GenLevel g = Generate(p);
      const std::string label = fmt::format("{}lv{}", ease ? "BalancedLevels/" : "Level/", slot.resource);
      // The layout check needs no game to be played, so it comes before everything that runs the
      // simulation and spares that cost for rolls that are badly laid out.
      if (!LayoutFaults(ReadPictures(g.doc, label, dir)).empty()) {
        rejected["layout"]++;
        continue;
      }
      // The quick refusals first: a straight drag, a wait, a single post.
      LevelShapes shapes = ReadShapes(g.doc, label, dir);
      PlayCheck pc = CheckByPlay(g.doc, shapes, label, slot.level, vo);
      if (!pc.faults.empty() || pc.timingOnly) {
        // The timing case is looked at first because the fault list may be empty then. When it
        // does not apply, the condition above guarantees at least one fault, so reading the first
        // is valid. Only that first fault is counted, which keeps the tally at one reason for each
        // roll.
        rejected[pc.timingOnly ? "timing-only" : pc.faults[0].first]++;
        continue;
      }
      SolveOptions so;
      so.contentDir = dir;
      // Fifty games at most for each roll: a level the solver cannot win by then is dropped, and
      // the time goes to the next seed.
      so.maxTrials = 50;
      SolveResult r = Solve(g.doc, p.name, so);
      if (!r.won) {
        rejected["unsolved"]++;
        continue;
      }
      // The route must be in the document before the replay below, which plays the dumped text,
      // and before the signature and the written file are made from it.
      SetHintPath(g.doc, HintOf(r.route));
      BotLevel check{p.name, "", "", g.doc.dump(), {}, false};
      BotOptions bo;
      bo.contentDir = dir;
      if (!PlayLevel(check, bo).won) {
        rejected["replay"]++;
        continue;
      }
      if (disk) {
        // No near-duplicate of any other level (its own easier variant aside).
        LevelSignature mine = Signature(g.doc, label, dir);
        // Compares the whole ending from "lv" on, so lv12 and lv120 stay different while
        // Level/lv120 and BalancedLevels/lv120 count as the same number and may be alike.
        const std::string number = label.substr(label.rfind("lv"));
        bool near = false;
        // Asks for fresh signatures on each roll, so levels that other shards wrote since the last
        // one are compared as well.
        for (const LevelSignature& other : disk->Fresh())
          if (other.name != label && other.name.substr(other.name.rfind("lv")) != number && !NearDuplicate(mine, other).empty()) {
            near = true;
            break;
          }
        if (near) {
          rejected["near-duplicate"]++;
          continue;
        }
      }
      // Scored late because it is costly: measuring the hold windows plays several more games for
      // every hold, and only rolls that passed everything else are worth that.
      float score = ThoughtScore(g.doc, p.name, r, dir);
      if (score > maxScore) {
        rejected["not easier"]++;
        continue;
      }
      if (!WriteFile(outFile, LevelText(g.doc))) {
        std::cerr << outFile << ": cannot be written\n";
        return false;
      }
      row = Measured{slot.resource, ease ? "balanced" : "", p.seed, p.difficulty, score, r.trials, r.length, r.wraps,
                     r.waited, Kinds(g), g.kit, kSeries, g.recipe};
      return true;
    }
  }
  // Adds to the caller's string instead of replacing it, and only on the way out after all the
  // rolls failed. A file that cannot be written returns earlier, with its own message on the error
  // stream.
  if (why) {
    for (const auto& [k, n] : rejected) *why += fmt::format(" {}:{}", k, n);
  }
  return false;
}

// Bad rows are reported on the error stream and the rest is still used. The result holds one row
// for each resource and variant, sorted by number, with the plain level before its "balanced"
// variant. Because the commands append to their tables, the order of the files matters: the last
// row read for a level wins.
std::vector<Measured> ReadAll(const std::vector<std::string>& csvs) {
  std::vector<Measured> rows;
  std::vector<std::string> errors;
  for (const std::string& f : csvs) {
    auto r = ReadCsv(f, errors);
    rows.insert(rows.end(), r.begin(), r.end());
  }
  for (const std::string& e : errors) std::cerr << e << "\n";
  // A later row for the same level replaces an earlier one.
  std::map<std::pair<int, std::string>, Measured> last;
  for (const Measured& m : rows) last[{m.resource, m.variant}] = m;
  rows.clear();
  for (auto& [k, m] : last) rows.push_back(m);
  return rows;
}

// Takes numbers and ranges with both ends included: "41,57-59" gives 41, 57, 58, 59, in the order
// written and with repeats kept. A range that runs downwards gives nothing. Text that is no number
// makes std::stoi throw, which ends the program through main's catch.
std::vector<int> ParseList(const std::string& s) {
  std::vector<int> out;
  std::stringstream in(s);
  std::string part;
  while (std::getline(in, part, ',')) {
    size_t dash = part.find('-');
    if (dash == std::string::npos) out.push_back(std::stoi(part));
    else
      for (int i = std::stoi(part.substr(0, dash)); i <= std::stoi(part.substr(dash + 1)); ++i) out.push_back(i);
  }
  return out;
}

}  // namespace

// Exit codes: 0 when all went well, 1 when a command ran to its end but some levels failed or have
// faults, and 2 when an exception stopped it. Errors in the command line are answered by CLI11
// before any command starts.
int main(int argc, char** argv) {
  CLI::App app{"level_gen: makes, solves and checks the game's levels"};
  // Exactly one command runs at a time, which is why several of them can share the variables csv,
  // csvs and seed without disturbing each other.
  app.require_subcommand(1);
  std::string contentDir;
  app.add_option("--content", contentDir, "Content folder (default: the build's)");

  auto* make = app.add_subcommand("make", "Generate levels for a range of slots");
  int from = kFirstGenerated, to = kLastResource, shard = 0, shards = 1, attempts = 16;
  unsigned long long seed = 2026;
  std::string csv;
  bool skipExisting = false;
  make->add_option("--from", from)->check(CLI::Range(1, kLastResource));
  make->add_option("--to", to)->check(CLI::Range(1, kLastResource));
  make->add_option("--shard", shard)->check(CLI::NonNegativeNumber);
  make->add_option("--shards", shards)->check(CLI::PositiveNumber);
  make->add_option("--seed", seed, "Base seed of the series");
  make->add_option("--attempts", attempts)->check(CLI::PositiveNumber);
  make->add_option("--csv", csv, "Append the measured rows here")->required();
  make->add_flag("--skip-existing", skipExisting, "Leave levels whose file exists alone");
  bool distinct = false;
  make->add_flag("--distinct", distinct, "Keep only rolls that are no near-copy of a level already on disk");
  std::vector<std::string> withNames;
  make->add_option("--with", withNames, "Mechanics one band of each level must use (e.g. lamp,car)")->delimiter(',');

  auto* makeRecipes = app.add_subcommand("recipes", "Make the recipe levels of a range of level numbers (101-780)");
  int rFrom = kFirstRecipeLevel, rTo = kSeriesLength, rShard = 0, rShards = 1, rAttempts = 14;
  std::string rCsv;
  bool rPlan = false;
  makeRecipes->add_option("--from", rFrom)->check(CLI::Range(kFirstRecipeLevel, kSeriesLength));
  makeRecipes->add_option("--to", rTo)->check(CLI::Range(kFirstRecipeLevel, kSeriesLength));
  makeRecipes->add_option("--shard", rShard)->check(CLI::NonNegativeNumber);
  makeRecipes->add_option("--shards", rShards)->check(CLI::PositiveNumber);
  makeRecipes->add_option("--seed", seed, "Base seed of the series");
  makeRecipes->add_option("--attempts", rAttempts)->check(CLI::PositiveNumber);
  makeRecipes->add_option("--csv", rCsv, "Append the measured rows here");
  makeRecipes->add_flag("--plan", rPlan, "Only print the plan: level, resource, recipe, difficulty");
  std::vector<std::string> rMade;
  std::vector<int> rOnly;
  makeRecipes->add_option("--only", rOnly, "Make these level numbers again even when made")->delimiter(',');
  std::vector<std::string> rAllow;
  makeRecipes->add_option("--allow", rAllow, "With --wide: only these recipes")->delimiter(',');
  bool rWide = false;
  makeRecipes->add_flag("--wide", rWide, "Let a slot take any recipe its made neighbours and the 3% limit allow");
  makeRecipes->add_option("--skip-made", rMade, "Leave the levels these tables already hold a recipe row for");

  auto* check = app.add_subcommand("check", "Check one level file by the validator's rules");
  std::string checkFile;
  int checkLevel = kFirstRecipeLevel;
  check->add_option("file", checkFile)->required();
  check->add_option("--level", checkLevel, "The level number it is played as");
  std::string tryRecipe;
  unsigned long long trySeed = 1;
  check->add_option("--recipe", tryRecipe, "Check a roll of this recipe instead (the file is written)");
  check->add_option("--seed", trySeed);

  auto* solve = app.add_subcommand("solve", "Find a route for a level file");
  std::string levelFile;
  bool write = false;
  solve->add_option("file", levelFile)->required();
  solve->add_flag("--write", write, "Write the route into the file's hint path");
  SolveOptions solveOpts;
  solve->add_option("--trials", solveOpts.maxTrials, "Games played before giving up")->check(CLI::PositiveNumber);
  bool solveVerbose = false;
  solve->add_flag("--verbose", solveVerbose, "Print every game played");
  solve->add_option("--candidates", solveOpts.candidates, "Planned routes tried, best first")->check(CLI::PositiveNumber);

  auto* measure = app.add_subcommand("measure", "Measure existing levels (solver effort, route)");
  std::string measureList = "1-40";
  measure->add_option("--levels", measureList);
  measure->add_option("--csv", csv)->required();
  std::vector<std::string> madeCsvs;
  bool measureWrite = false;
  measure->add_option("--made", madeCsvs,
                      "Rows of generated levels: such a level is re-solved and keeps its seed, mechanics and kit");
  measure->add_flag("--write", measureWrite, "Write a generated level's new route into its hint path");

  auto* order = app.add_subcommand("order", "Write the progression list and the rebalanced variants");
  std::vector<std::string> csvs;
  int wantBalanced = 36;
  std::string balancedCsv;
  order->add_option("--csv", csvs)->required();
  order->add_option("--balanced", wantBalanced, "How many levels get an easier variant");
  order->add_option("--balanced-csv", balancedCsv, "Append the variants' rows here")->required();

  auto* chapters = app.add_subcommand("chapters", "Order the recipe levels into chapters and make the easier variants");
  std::vector<std::string> chapterCsvs;
  std::string chapterBalancedCsv;
  int chapterBalanced = 30;
  chapters->add_option("--csv", chapterCsvs)->required();
  chapters->add_option("--balanced-csv", chapterBalancedCsv, "Append the variants' rows here")->required();
  chapters->add_option("--balanced", chapterBalanced, "How many levels get an easier variant");

  auto* dedupe = app.add_subcommand("dedupe", "Regenerate levels that are near-duplicates of others");
  std::vector<int> keepList;
  dedupe->add_option("--csv", csv, "Append the new rows here")->required();
  dedupe->add_option("--seed", seed, "Base seed of the new rolls");
  dedupe->add_option("--keep", keepList, "Resource numbers never regenerated (e.g. the rebalanced ones)")->delimiter(',');

  auto* plot = app.add_subcommand("plot", "Draw the difficulty curve");
  std::string plotOut;
  plot->add_option("--csv", csvs)->required();
  plot->add_option("--out", plotOut)->required();

  auto* validate = app.add_subcommand("validate", "Check every reachable level");
  bool quiet = false;
  int validateFrom = 0, validateTo = 0, validateEvery = 1;
  validate->add_flag("--quiet", quiet);
  validate->add_option("--from", validateFrom, "Check levels from this level number on (the series-wide rules still see all)");
  validate->add_option("--to", validateTo, "Check levels up to this level number");
  validate->add_option("--every", validateEvery, "Play only every n-th level")->check(CLI::PositiveNumber);

  auto* shots = app.add_subcommand("shots", "Play levels and save start, drag and win pictures");
  std::string shotList, shotDir;
  bool balanced = false;
  shots->add_option("--levels", shotList)->required();
  shots->add_option("--out", shotDir)->required();
  shots->add_flag("--balanced", balanced);

  auto* mend = app.add_subcommand("mend", "Give every reachable level whose hint path loses a hold, a new route or a small nudge");
  MendOptions mendOpts;
  bool mendDry = false;
  mend->add_option("--only", mendOpts.only, "Resource paths to look at (Level/lv106, BalancedLevels/lv57); default: all")->delimiter(',');
  mend->add_option("--shard", mendOpts.shard)->check(CLI::NonNegativeNumber);
  mend->add_option("--shards", mendOpts.shards)->check(CLI::PositiveNumber);
  mend->add_option("--max-nudge", mendOpts.maxNudge, "World units a trap or post may be moved")->check(CLI::Range(0.0f, 1.0f));
  mend->add_flag("--dry-run", mendDry, "Find the mends but write nothing");

  CLI11_PARSE(app, argc, argv);
  // The resolved folder, for the commands that build paths themselves. The raw option, which may
  // be empty, is still handed on by some commands as their content folder.
  const std::string dir = ContentDirOr(contentDir);

  try {
    if (*make) {
      // Opened before any level is made, so a bad path is noticed at once and not after hours of
      // generating. Appending lets several runs add to one table, since ReadAll keeps the last row
      // of a level.
      std::ofstream out(csv, std::ios::app);
      if (!out) throw std::runtime_error(csv + ": cannot be written");
      int made = 0, failed = 0;
      std::vector<Mechanic> must;
      for (const std::string& w : withNames) {
        Mechanic m;
        // Names are checked before the first slot, so a misspelt mechanic or a missing prefab ends
        // the run before any level file has been changed.
        if (!ParseMechanic(w, m)) throw std::runtime_error(fmt::format("make: --with: no mechanic \"{}\"", w));
        if (!MechanicAvailable(m, dir)) throw std::runtime_error(fmt::format("make: --with: {} needs a gadget prefab missing from {}", w, dir));
        must.push_back(m);
      }
      std::vector<LevelSignature> onDisk;
      if (distinct) onDisk = SignaturesOnDisk(dir);
      for (int n = from; n <= to; ++n) {
        // Deals the numbers out in turn: with --from 41 and four shards, shard 1 makes 42, 46, 50
        // and so on. All shards must be given the same --from and --shards, or they overlap or
        // leave gaps. A shard number not below the count gets nothing.
        if ((n - from) % shards != shard) continue;
        std::string file = fmt::format("{}/Level/lv{}.json", dir, n);
        if (skipExisting && fs::exists(file)) continue;
        auto t0 = std::chrono::steady_clock::now();
        Measured row;
        Slot slot = PlanSlot(n);
        // Gadget mechanics wait for their prefabs.
        slot.pool.erase(std::remove_if(slot.pool.begin(), slot.pool.end(), [&](Mechanic m) { return !MechanicAvailable(m, dir); }),
                        slot.pool.end());
        if (slot.pool.empty()) slot = PlanSlot(kFirstGenerated + 1);
        // The slot's own old file is left out, because the new level replaces it and may well
        // resemble it.
        std::vector<LevelSignature> others;
        for (const LevelSignature& sg : onDisk)
          if (sg.name != fmt::format("Level/lv{}", n)) others.push_back(sg);
        // A slot that meets none of them yet cannot show them.
        std::vector<Mechanic> slotMust;
        for (Mechanic m : must)
          if (std::find(slot.pool.begin(), slot.pool.end(), m) != slot.pool.end()) slotMust.push_back(m);
        // Tells "nothing was asked for" from "nothing asked for is known here". An empty list
        // passed on to MakeOne would mean no demand at all, and a level without the wanted
        // mechanics would be written.
        if (!must.empty() && slotMust.empty()) {
          std::cout << fmt::format("lv{}: none of --with is known by this level\n", n);
          ++failed;
          continue;
        }
        if (MakeOne(slot, seed, false, 0, dir, file, row, attempts, 1e9f, distinct ? &others : nullptr, slotMust)) {
          // Flushed after every level, so a run that is stopped keeps the rows of the files it has
          // already written.
          out << CsvLine(row) << std::flush;
          ++made;
          std::cout << fmt::format("lv{} {:.2f} (asked {:.2f}) {} trials={} {:.1f}s\n", n, row.score, slot.difficulty,
                                   row.mechanics, row.trials,
                                   std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count())
                    << std::flush;
        } else {
          ++failed;
          std::cout << fmt::format("lv{} FAILED\n", n) << std::flush;
        }
      }
      std::cout << made << " made, " << failed << " failed\n";
      return failed == 0 ? 0 : 1;
    }
    if (*makeRecipes) {
      std::vector<RecipeSlot> plan = PlanRecipeSlots();
      // Printing the plan needs no table, so --csv is not marked as required on the command line
      // and is asked for only after this branch.
      if (rPlan) {
        for (const RecipeSlot& sl : plan)
          if (sl.level >= rFrom && sl.level <= rTo)
            std::cout << fmt::format("{} lv{} {} {:.2f}\n", sl.level, sl.resource, sl.recipe, sl.difficulty);
        return 0;
      }
      if (rCsv.empty()) throw std::runtime_error("recipes: --csv is needed to make levels");
      std::ofstream out(rCsv, std::ios::app);
      if (!out) throw std::runtime_error(rCsv + ": cannot be written");
      int made = 0, failed = 0;
      DiskSignatures disk(dir);
      // Only plain levels with a recipe count as made. Rows of easier variants and of levels
      // without a recipe do not stop a slot from being filled.
      std::set<int> done;
      for (const Measured& m : ReadAll(rMade))
        if (m.variant.empty() && !m.recipe.empty()) done.insert(m.resource);
      for (const RecipeSlot& sl : plan) {
        if (sl.level < rFrom || sl.level > rTo || (sl.level - rFrom) % rShards != rShard) continue;
        // Numbers given with --only are made even when the tables already hold them, but the range
        // and the shard still apply: a number outside --from and --to is not made.
        if (!rOnly.empty() && std::find(rOnly.begin(), rOnly.end(), sl.level) == rOnly.end()) continue;
        if (rOnly.empty() && done.count(sl.resource)) continue;
        auto t0 = std::chrono::steady_clock::now();
        Measured row;
        std::string why;
        std::string file = fmt::format("{}/Level/lv{}.json", dir, sl.resource);
        RecipeSlot slot = sl;
        size_t maxRecipes = 5;
        if (rWide) {
          // Every recipe that fits: not a neighbour's, under the 3% limit, by weight and use.
          std::map<int, std::string> made;
          std::map<std::string, int> uses;
          for (const Measured& m : ReadAll(rMade))
            if (m.variant.empty() && !m.recipe.empty() && m.resource >= kFirstRecipeLevel) made[m.resource] = m.recipe;
          // The slot's own earlier row is left out of the counts, so making a level again does not
          // count its old recipe against it.
          for (const auto& [res, rec] : made)
            if (res != sl.resource) uses[rec]++;
          // Neighbours are found by level number and then turned into resource numbers, since the
          // map is keyed by resource. A neighbour not made yet gives an empty name, which rules
          // out no recipe.
          const std::string before = made.count(LegacyResourceNumber(sl.level - 1)) ? made[LegacyResourceNumber(sl.level - 1)] : "";
          const std::string after = made.count(LegacyResourceNumber(sl.level + 1)) ? made[LegacyResourceNumber(sl.level + 1)] : "";
          std::vector<std::pair<float, std::string>> ranked;
          for (const Recipe& r : Recipes()) {
            // Nineteen other levels is the limit, so a recipe used by 18 others may still be taken
            // and then stands at 19.
            if (r.firstLevel > sl.level || r.name == before || r.name == after || uses[r.name] >= 19) continue;
            if (!rAllow.empty() && std::find(rAllow.begin(), rAllow.end(), r.name) == rAllow.end()) continue;
            // The lower, the better. At difficulty 0.5 the weight aimed at is 1 + 4 * 0.5 = 3: a
            // recipe of weight 3 used four times costs 0.6 and beats an unused one of weight 4,
            // which costs 1.0. At seven uses it costs 1.05 and falls behind. Equal costs are
            // ordered by name.
            ranked.push_back({std::abs(static_cast<float>(r.weight) - 1.0f - 4.0f * sl.difficulty) + 0.15f * static_cast<float>(uses[r.name]), r.name});
          }
          std::sort(ranked.begin(), ranked.end());
          slot.fallbacks.clear();
          for (const auto& [c, name] : ranked) slot.fallbacks.push_back(name);
          // When no recipe is left the slot is passed over without a message and counts neither as
          // made nor as failed, so it does not change the exit code.
          if (slot.fallbacks.empty()) continue;
          slot.recipe = slot.fallbacks.front();
          slot.fallbacks.erase(slot.fallbacks.begin());
          // Raises the limit of five, which would otherwise cut off most of a long ranked list of
          // fallbacks.
          maxRecipes = 24;
        }
        if (MakeRecipeLevel(slot, seed, false, 0, dir, file, row, rAttempts, 1e9f, &why, &disk, maxRecipes)) {
          out << CsvLine(row) << std::flush;
          ++made;
          std::cout << fmt::format("level {} lv{} {} {:.2f} (asked {:.2f}) trials={} {:.1f}s\n", sl.level, sl.resource, row.recipe,
                                   row.score, sl.difficulty, row.trials,
                                   std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count())
                    << std::flush;
        } else {
          ++failed;
          std::cout << fmt::format("level {} lv{} {} FAILED:{}\n", sl.level, sl.resource, sl.recipe, why) << std::flush;
        }
      }
      std::cout << made << " made, " << failed << " failed\n";
      return failed == 0 ? 0 : 1;
    }
    if (*check) {
      json doc;
      if (!tryRecipe.empty()) {
        GenParams p;
        p.seed = trySeed;
        p.recipe = tryRecipe;
        // The roll is asked for at the difficulty the curve gives this level number, so --level
        // changes the level that is made as well as the rules it is checked by.
        p.difficulty = ChapterCurve(checkLevel);
        if (!FindRecipe(tryRecipe)) throw std::runtime_error("check: --recipe: no recipe \"" + tryRecipe + "\"");
        doc = Generate(p).doc;
        // The roll replaces whatever the named file held, and this happens before the checks, so a
        // faulty roll can be looked at afterwards.
        WriteFile(checkFile, LevelText(doc));
      } else {
        std::string text;
        if (!ReadWholeFile(checkFile, text)) throw std::runtime_error(checkFile + ": cannot be read");
        doc = Resources::ParseJson(text, checkFile);
      }
      // Layout and play faults add up to the figure that decides the exit code. The timing-only
      // note below is printed without being counted, although MakeRecipeLevel turns such a roll
      // away.
      int faults = 0;
      for (const LayoutFault& f : LayoutFaults(ReadPictures(doc, checkFile, dir))) {
        std::cout << "layout-" << f.rule << ": " << f.detail << "\n";
        ++faults;
      }
      ValidateOptions vo;
      vo.contentDir = dir;
      LevelShapes shapes = ReadShapes(doc, checkFile, dir);
      PlayCheck pc = CheckByPlay(doc, shapes, checkFile, checkLevel, vo);
      for (const auto& [rule, text] : pc.faults) {
        std::cout << rule << ": " << text << "\n";
        ++faults;
      }
      if (pc.timingOnly) std::cout << "timing-only: a straight drag after a wait wins\n";
      std::cout << faults << " faults\n";
      return faults == 0 ? 0 : 1;
    }
    if (*solve) {
      std::string text;
      if (!ReadWholeFile(levelFile, text)) throw std::runtime_error(levelFile + ": cannot be read");
      json doc = Resources::ParseJson(text, levelFile);  // bounded: refuses files nested too deep
      SolveOptions so = solveOpts;
      so.contentDir = contentDir;
      if (solveVerbose) so.log = &std::cout;
      SolveResult r = Solve(doc, levelFile, so);
      std::cout << (r.won ? "solved" : "not solved") << " in " << r.trials << " trials";
      if (!r.won) std::cout << ": " << r.lastFailure;
      std::cout << "\n";
      for (const BotStep& s : r.route) std::cout << fmt::format("  ({:.2f}, {:.2f}) hold {:.1f}\n", s.at.x, s.at.y, s.wait);
      if (r.won) std::cout << fmt::format("difficulty {:.2f}: length {:.1f}, wraps {}, held {:.1f}s\n", DifficultyScore(r), r.length, r.wraps, r.waited);
      // The hint path is replaced only by a winning route; after a failed search the file stays as
      // it was, even with --write.
      if (r.won && write) {
        SetHintPath(doc, HintOf(r.route));
        WriteFile(levelFile, LevelText(doc));
      }
      return r.won ? 0 : 1;
    }
    if (*measure) {
      std::ofstream out(csv, std::ios::app);
      // Which branch a level takes below depends on this map: a row with a seed marks it as
      // generated, and everything else is measured as hand-made.
      std::map<int, Measured> made;
      for (const Measured& m : ReadAll(madeCsvs))
        if (m.variant.empty() && m.seed != 0) made[m.resource] = m;
      for (int n : ParseList(measureList)) {
        std::string file = fmt::format("{}/Level/lv{}.json", dir, n), text;
        if (!ReadWholeFile(file, text)) {
          std::cout << file << ": missing\n";
          continue;
        }
        SolveOptions so;
        so.contentDir = contentDir;
        json doc = Resources::ParseJson(text, file);
        SolveResult r = Solve(doc, file, so);
        if (made.count(n)) {
          // A generated level: measured again by the solver as it is now; one it
          // no longer solves keeps its row and its hint path.
          if (!r.won) {
            std::cout << fmt::format("lv{} not solved ({}): row kept\n", n, r.lastFailure) << std::flush;
            continue;
          }
          // Starts from the old row, so seed, asked difficulty, mechanics, kit and recipe survive
          // and only the measured figures change. The variant commands need that seed to roll the
          // level again.
          Measured m = made[n];
          m.score = DifficultyScore(r);
          m.trials = r.trials;
          m.length = r.length;
          m.wraps = r.wraps;
          m.waited = r.waited;
          if (measureWrite) {
            SetHintPath(doc, HintOf(r.route));
            BotLevel check{fmt::format("lv{}", n), "", "", doc.dump(), {}, false};
            BotOptions bo;
            bo.contentDir = contentDir;
            // The new route is played from the dumped document before the file is overwritten. On
            // a loss neither the file nor the table is touched, so row and hint path still belong
            // together.
            if (!PlayLevel(check, bo).won) {
              std::cout << fmt::format("lv{}: the new route does not play as solved: row kept\n", n) << std::flush;
              continue;
            }
            WriteFile(file, LevelText(doc));
          }
          out << CsvLine(m) << std::flush;
          std::cout << fmt::format("lv{} {:.2f} (was {:.2f}) trials={}\n", n, m.score, made[n].score, r.trials) << std::flush;
          continue;
        }
        // A hand-made level the solver cannot crack scores as its own hint path plays.
        BotResult hint = PlayLevel(BotLevel{fmt::format("lv{}", n), fmt::format("Level/lv{}", n), "", "", {}, false}, BotOptions{});
        // Without a winning route the figures come from playing the hint path, and the trials are
        // set to the full limit, so the level counts as having cost the solver all it was allowed.
        if (!r.won) {
          r.trials = so.maxTrials;
          r.length = hint.pathLength;
          r.wraps = hint.maxWraps;
          r.waited = hint.waited;
        }
        // Scored as the recipe levels are: the thought its own hint path takes.
        LevelShapes shapes = ReadShapes(doc, file, ContentDirOr(contentDir));
        std::vector<BotStep> steps;
        // Rebuilds the route from the points under the "Hint" child, in their order. The hold of
        // each point is kept in its name, so renaming a point can change the timing that is
        // measured here.
        for (const json& c : doc.value("children", json::array()))
          if (c.value("name", "") == "Hint")
            for (const json& pt : c.value("children", json::array()))
              steps.push_back({{pt["position"][0].get<float>(), pt["position"][1].get<float>()}, HoldSecondsInName(pt.value("name", ""))});
        float thought = MeasureThought(shapes, steps, HoldWindows(doc, file, steps, contentDir)).score +
                        0.4f * std::log2(1.0f + static_cast<float>(r.trials));
        // Seed 0 is the mark of a hand-made level: the order command gives such levels no variant,
        // and the plot draws them as a kind of their own.
        Measured m{n, "", 0, 0, thought, r.trials, r.length, r.wraps, r.waited, "hand", "hand", kSeries, ""};
        out << CsvLine(m);
        std::cout << fmt::format("lv{} {:.2f} {} trials={}\n", n, m.score, r.won ? "solved" : "not solved", r.trials) << std::flush;
      }
      return 0;
    }
    if (*chapters) {
      std::vector<Measured> rows = ReadAll(chapterCsvs);
      std::vector<int> progression = ChapterProgression(rows);
      WriteFile(dir + "/Config/progression.txt", ProgressionText(progression));
      std::cout << "progression: " << progression.size() << " levels\n";
      // Points into rows, which must therefore not be changed or sorted while this map is in use.
      std::map<int, const Measured*> byRes;
      for (const Measured& m : rows)
        if (m.variant.empty()) byRes[m.resource] = &m;
      // Levels that score well above the levels around them in play order, a
      // chapter's closing set piece aside, get an easier variant.
      struct Spike {
        float ratio;
        int level, resource;
      };
      std::vector<Spike> spikes;
      for (int level = kFirstRecipeLevel; level <= kSeriesLength; ++level) {
        int res = progression[static_cast<size_t>(level - 1)];
        // Levels without a recipe row cannot be rolled again and are left out, and so is the last
        // level of each chapter. With a chapter length of 20, level 120 gives 119 % 20 = 19 and
        // would be such a last one.
        if (!byRes.count(res) || byRes[res]->recipe.empty() || (level - 1) % kChapterLength == kChapterLength - 1) continue;
        std::vector<float> around;
        // Looks at up to four levels on each side, cut off at the ends of the series. Fewer than
        // four measured neighbours are too few for a useful median, and the level is then passed
        // over.
        for (int j = std::max(1, level - 4); j <= std::min(kSeriesLength, level + 4); ++j) {
          int r = progression[static_cast<size_t>(j - 1)];
          if (j != level && byRes.count(r)) around.push_back(byRes[r]->score);
        }
        if (around.size() < 4) continue;
        std::sort(around.begin(), around.end());
        // With eight neighbours the median is the fifth smallest. A level scoring 6 among
        // neighbours with a median of 4 gets the ratio 1.5. The lower bound of 0.1 keeps a median
        // of zero from being divided by.
        spikes.push_back({byRes[res]->score / std::max(0.1f, around[around.size() / 2]), level, res});
      }
      std::sort(spikes.begin(), spikes.end(), [](const Spike& a, const Spike& b) { return a.ratio > b.ratio; });
      // The old variants of recipe levels are made again or go.
      for (int level = kFirstRecipeLevel; level <= kSeriesLength; ++level) {
        // The error code lets the removal pass quietly where there is no variant. This has to come
        // before the signatures are read below, or old variants about to go would still turn new
        // ones away as near-duplicates.
        std::error_code ec;
        fs::remove(fmt::format("{}/BalancedLevels/lv{}.json", dir, LegacyResourceNumber(level)), ec);
      }
      std::ofstream out(chapterBalancedCsv, std::ios::app);
      std::vector<int> chosen;
      DiskSignatures disk(dir);
      for (const Spike& sp : spikes) {
        // The list is sorted with the highest ratio first, so the first level below 1.2 ends the
        // search. Only variants that were made count towards the limit: a failure hands its place
        // to the next level.
        if (static_cast<int>(chosen.size()) >= chapterBalanced || sp.ratio < 1.2f) break;
        const Measured* m = byRes[sp.resource];
        RecipeSlot slot;
        slot.level = sp.level;
        slot.resource = sp.resource;
        slot.recipe = m->recipe;
        slot.difficulty = m->target;
        Measured row;
        std::string why;
        std::string file = fmt::format("{}/BalancedLevels/lv{}.json", dir, sp.resource);
        // Rolls the level's own seed again with easing on, at 1.0, 0.75 and 0.5 of the difficulty
        // it was made with. The result must score no more than 0.85 of the original: a level at
        // 6.0 needs a variant at 5.1 or below. The base seed of 0 goes unused because a fixed seed
        // is given.
        if (!MakeRecipeLevel(slot, 0, true, m->seed, dir, file, row, 3, m->score * 0.85f, &why, &disk)) {
          std::cout << fmt::format("level {} (lv{}, {:.2f}x its neighbours): no easier variant:{}\n", sp.level, sp.resource, sp.ratio, why);
          continue;
        }
        out << CsvLine(row) << std::flush;
        chosen.push_back(sp.resource);
        std::cout << fmt::format("level {} (lv{}): {:.2f} -> {:.2f}, {:.2f}x its neighbours\n", sp.level, sp.resource, m->score,
                                 row.score, sp.ratio);
      }
      std::sort(chosen.begin(), chosen.end());
      std::cout << "balancedLevels of the recipe levels: [";
      // The chosen numbers are only printed, in rising order; nothing here stores them.
      for (size_t i = 0; i < chosen.size(); ++i) std::cout << (i ? ", " : "") << chosen[i];
      std::cout << "]\n";
      return 0;
    }
    if (*order) {
      std::vector<Measured> rows = ReadAll(csvs);
      std::vector<int> progression = BuildProgression(rows);
      WriteFile(dir + "/Config/progression.txt", ProgressionText(progression));
      std::map<int, const Measured*> byRes;
      for (const Measured& m : rows)
        if (m.variant.empty()) byRes[m.resource] = &m;
      // Levels that play measurably harder than the ones around them in the series.
      struct Spike {
        float ratio;
        int resource;
        int place;
      };
      std::vector<Spike> spikes;
      // Harder than the levels around it, in the list's order or in the old
      // numbering's (LegacyResourceNumber).
      std::vector<int> legacy;
      for (int id = 1; id <= kSeriesLength; ++id) legacy.push_back(LegacyResourceNumber(id));
      std::map<int, Spike> worst;
      for (const std::vector<int>* seq : {&progression, &legacy}) {
        // The index counts from 0 and level numbers from 1, so this starts at the first generated
        // level. Levels before it still count as neighbours.
        for (size_t i = kFirstGenerated - 1; i < seq->size(); ++i) {
          int res = (*seq)[i];
          const Measured* m = byRes.count(res) ? byRes[res] : nullptr;
          // Hand-made levels have no seed to roll again, and a first meeting with a mechanic keeps
          // its one form, so neither gets a variant.
          if (!m || m->seed == 0 || PlanSlot(res).introduce) continue;
          std::vector<float> around;
          // The test for 4 is needed because the index is unsigned: i - 4 would wrap round to a
          // huge number near the start, and the window would be empty.
          for (size_t j = i >= 4 ? i - 4 : 0; j < std::min(seq->size(), i + 5); ++j)
            if (j != i && byRes.count((*seq)[j])) around.push_back(byRes[(*seq)[j]]->score);
          if (around.size() < 4) continue;
          std::sort(around.begin(), around.end());
          float median = around[around.size() / 2];
          Spike sp{m->score / std::max(0.1f, median), res, static_cast<int>(i + 1)};
          // A level is judged once in each of the two orders and keeps the higher ratio, along
          // with its place in that order. So it enters the list below once, and is not made twice.
          if (!worst.count(res) || worst[res].ratio < sp.ratio) worst[res] = sp;
        }
      }
      for (auto& [res, sp] : worst) spikes.push_back(sp);
      std::sort(spikes.begin(), spikes.end(), [](const Spike& a, const Spike& b) { return a.ratio > b.ratio; });
      std::ofstream out(balancedCsv, std::ios::app);
      std::vector<int> chosen;
      // A variant must be no near-copy of any other level or variant.
      std::vector<LevelSignature> sigs;
      {
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(fs::path(dir) / "Level", ec)) {
          if (e.path().extension() != ".json") continue;
          std::string text;
          ReadWholeFile(e.path().string(), text);
          sigs.push_back(Signature(json::parse(text), "Level/" + e.path().stem().string(), dir));
        }
      }
      for (const Spike& s : spikes) {
        if (static_cast<int>(chosen.size()) >= wantBalanced || s.ratio < 1.2f) break;
        const Measured* m = byRes[s.resource];
        // Planned under the series the row was made in, so the slot matches the one that gave the
        // seed. The difficulty is then replaced by the one really asked for, which may have been
        // lowered during the attempts.
        Slot slot = PlanSlot(s.resource, m->series);
        slot.difficulty = m->target;
        Measured row;
        std::string file = fmt::format("{}/BalancedLevels/lv{}.json", dir, s.resource);
        std::vector<LevelSignature> others;
        // The level's own original is left out, because an easier variant made from the same seed
        // is meant to resemble it.
        for (const LevelSignature& sg : sigs)
          if (sg.name != fmt::format("Level/lv{}", s.resource)) others.push_back(sg);
        if (!MakeOne(slot, 0, true, m->seed, dir, file, row, 3, m->score * 0.85f, &others)) {
          std::cout << fmt::format("lv{} (level {}, {:.2f}x its neighbours): no easier variant\n", s.resource, s.place, s.ratio);
          continue;
        }
        out << CsvLine(row);
        chosen.push_back(s.resource);
        {
          std::string text;
          ReadWholeFile(file, text);
          // Read back from the written file and added at once, so that the variants made after
          // this one are kept apart from it too.
          sigs.push_back(Signature(json::parse(text), fmt::format("BalancedLevels/lv{}", s.resource), dir));
        }
        std::cout << fmt::format("lv{} (level {}): {:.2f} -> {:.2f}, {:.2f}x its neighbours\n", s.resource, s.place,
                                 m->score, row.score, s.ratio);
      }
      std::sort(chosen.begin(), chosen.end());
      std::cout << "balancedLevels: [";
      for (size_t i = 0; i < chosen.size(); ++i) std::cout << (i ? ", " : "") << chosen[i];
      std::cout << "]\n";
      return 0;
    }
    if (*dedupe) {
      // Every level file on disk, the variants included.
      std::vector<LevelSignature> sigs = SignaturesOnDisk(dir);
      // Takes the digits after the last "lv", so "BalancedLevels/lv57" gives 57. It relies on the
      // names SignaturesOnDisk builds from file names of that form.
      auto number = [](const std::string& name) { return std::stoi(name.substr(name.rfind("lv") + 2)); };
      const std::set<int> keep(keepList.begin(), keepList.end());
      // Only plain generated levels may be rolled again. Easier variants, hand-made levels, first
      // meetings and the numbers given with --keep stay, even when both levels of a pair are
      // fixed; such a pair then remains in the report.
      auto movable = [&](const std::string& name) {
        int n = number(name);
        return name.rfind("Level/", 0) == 0 && n >= kFirstGenerated && !PlanSlot(n).introduce && !keep.count(n);
      };
      std::ofstream out(csv, std::ios::app);
      int fixed = 0, failed = 0;
      // Up to three passes, each comparing all the levels anew, since a level that found no
      // distinct roll in one pass gets other seeds in the next.
      for (int round = 0; round < 3; ++round) {
        // The filter names the pairs that may be alike: a level and its own easier variant, which
        // share the ending but not the folder.
        SimilarityReport rep = CompareAll(sigs, [](const std::string& a, const std::string& b) {
          return a.substr(a.rfind("lv")) == b.substr(b.rfind("lv")) && a != b;
        });
        if (rep.duplicates.empty()) break;
        std::set<std::string> victims;
        for (const SimilarPair& pr : rep.duplicates) {
          // When one of the two is already due to go, the pair is settled by that. Replacing the
          // other as well would throw away a level without need.
          if (victims.count(pr.a) || victims.count(pr.b)) continue;
          // The later one of the two goes, unless only the earlier may.
          std::string later = number(pr.a) > number(pr.b) ? pr.a : pr.b, earlier = later == pr.a ? pr.b : pr.a;
          if (movable(later)) victims.insert(later);
          else if (movable(earlier)) victims.insert(earlier);
        }
        for (const std::string& v : victims) {
          int n = number(v);
          std::vector<LevelSignature> others;
          for (const LevelSignature& sg : sigs)
            if (sg.name != v) others.push_back(sg);
          Slot slot = PlanSlot(n);
          slot.pool.erase(std::remove_if(slot.pool.begin(), slot.pool.end(), [&](Mechanic m) { return !MechanicAvailable(m, dir); }),
                          slot.pool.end());
          Measured row;
          std::string file = fmt::format("{}/Level/lv{}.json", dir, n);
          // The round shifts the base seed, so that a level tried in an earlier round does not go
          // through the same rolls again. A failure leaves the old file and its signature in
          // place.
          if (!MakeOne(slot, seed + static_cast<unsigned long long>(round) * 7777ull, false, 0, dir, file, row, 30, 1e9f, &others)) {
            ++failed;
            std::cout << v << ": no distinct level found\n";
            continue;
          }
          out << CsvLine(row) << std::flush;
          std::string text;
          ReadWholeFile(file, text);
          // Replaces the signature in place, so the remaining victims of this round are compared
          // with the new level and not with the one it replaced.
          for (LevelSignature& sg : sigs)
            if (sg.name == v) sg = Signature(json::parse(text), v, dir);
          ++fixed;
          std::cout << fmt::format("{} regenerated: {:.2f} {}\n", v, row.score, row.mechanics) << std::flush;
        }
      }
      std::cout << fixed << " regenerated, " << failed << " failed\n";
      return failed == 0 ? 0 : 1;
    }
    if (*plot) {
      std::vector<Measured> rows = ReadAll(csvs);
      Numbering numbering = ReadNumbering(dir);
      // Keyed by resource and variant, so a level with an easier form gives two points at the same
      // place on the curve. The pointers look into rows, which must stay unchanged until the
      // points are made.
      std::map<std::pair<int, std::string>, const Measured*> by;
      for (const Measured& m : rows) by[{m.resource, m.variant}] = &m;
      std::vector<CurvePoint> pts;
      // In the order the game really plays them, under its balancing version.
      for (size_t i = 0; i < static_cast<size_t>(kSeriesLength); ++i) {
        int r = PlayedResource(numbering, static_cast<int>(i + 1));
        if (by.count({r, ""})) pts.push_back({static_cast<int>(i + 1), by[{r, ""}]->score, false, by[{r, ""}]->seed == 0});
        if (by.count({r, "balanced"})) pts.push_back({static_cast<int>(i + 1), by[{r, "balanced"}]->score, true, false});
      }
      std::string err = WriteCurvePng(plotOut, pts);
      if (!err.empty()) throw std::runtime_error(err);
      std::cout << plotOut << ": " << pts.size() << " points\n";
      return 0;
    }
    if (*validate) {
      ValidateOptions vo;
      vo.contentDir = contentDir;
      vo.firstLevel = validateFrom;
      vo.lastLevel = validateTo;
      vo.playEvery = validateEvery;
      // --quiet only drops the running log; the similarity report, the figures, the errors and the
      // closing line are still printed.
      ValidateReport r = Validate(vo, quiet ? nullptr : &std::cout);
      std::cout << FormatReport(r.similarity) << FormatFigures(r);
      for (const std::string& e : r.errors) std::cout << "ERROR " << e << "\n";
      std::cout << fmt::format("{} resources, {} played by the bot (hint path and straight drag), bot {:.1f}s CPU, total {:.1f}s CPU, {} errors\n",
                               r.resources, r.played, r.botCpuSeconds, r.totalCpuSeconds, r.errors.size());
      return r.errors.empty() ? 0 : 1;
    }
    if (*mend) {
      mendOpts.contentDir = contentDir;
      mendOpts.write = !mendDry;
      mendOpts.log = &std::cout;
      std::map<MendKind, std::vector<std::string>> by;
      std::vector<MendOutcome> outcomes = MendLevels(mendOpts);
      // Grouped by outcome for the summary. Looking up a kind that did not occur adds an empty
      // list, so the counts below read as zero instead of failing.
      for (const MendOutcome& m : outcomes) by[m.kind].push_back(m.path);
      const size_t failing = outcomes.size() - by[MendKind::Sound].size();
      std::cout << fmt::format("{} levels played, {} needed mending: {} mended by a hold, {} by a new route, {} by a nudge, {} not mended\n",
                               outcomes.size(), failing, by[MendKind::Hold].size(), by[MendKind::Route].size(),
                               by[MendKind::Nudge].size(), by[MendKind::Unmended].size());
      for (const std::string& p : by[MendKind::Unmended]) std::cout << "not mended: " << p << "\n";
      // Levels that were mended do not count against the run; only those left unmended make the
      // exit code 1, in a dry run as well.
      return by[MendKind::Unmended].empty() ? 0 : 1;
    }
    if (*shots) {
      fs::create_directories(shotDir);
      BotOptions bo;
      bo.contentDir = contentDir;
      bo.screenshotDir = shotDir;
      int failed = 0;
      for (int n : ParseList(shotList)) {
        std::string path = fmt::format("{}/lv{}", balanced ? "BalancedLevels" : "Level", n);
        // The level is given by its resource path and its text is left empty, unlike the checks
        // above that play a document from memory. The "b" in front of the name keeps a variant's
        // result apart from its original's.
        BotResult r = PlayLevel(BotLevel{fmt::format("{}lv{}", balanced ? "b" : "", n), path, "", "", {}, false}, bo);
        std::cout << BotLine(r) << "\n";
        failed += r.won ? 0 : 1;
      }
      return failed == 0 ? 0 : 1;
    }
  } catch (const std::exception& e) {
    // Everything the commands throw ends here as one line on the error stream. Rows already
    // flushed and level files already written stay, so a broken-off run can be taken up again.
    std::cerr << "level_gen: " << e.what() << "\n";
    return 2;
  }
  return 0;
}
