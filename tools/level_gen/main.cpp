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
//
// See docs/levels.md.

#include "game/bot/bot.h"
#include "tools/level_gen/content_files.h"
#include "tools/level_gen/generator.h"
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
  std::vector<LevelSignature> sigs;
  for (const char* folder : {"Level", "BalancedLevels"}) {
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


bool WriteFile(const std::string& file, const std::string& text) {
  fs::create_directories(fs::path(file).parent_path());
  std::ofstream out(file, std::ios::binary);
  out << text;
  return static_cast<bool>(out);
}

std::string Mechanics(const std::vector<Mechanic>& ms) {
  std::string s;
  for (Mechanic m : ms) s += (s.empty() ? "" : "+") + std::string(MechanicName(m));
  return s;
}

std::vector<HintPoint> HintOf(const std::vector<BotStep>& route) {
  std::vector<HintPoint> out;
  for (const BotStep& s : route) out.push_back({s.at, s.wait});
  return out;
}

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
  int kept = 0;
  json best;
  for (int attempt = 0; attempt < maxAttempts && kept < keep; ++attempt) {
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
    SolveOptions so;
    so.contentDir = dir;
    SolveResult r = Solve(g.doc, p.name, so);
    if (!r.won) continue;
    if (TryRoute(g.doc, p.name, {}, true, dir).won) continue;
    float score = DifficultyScore(r);
    if (score > maxScore) continue;
    SetHintPath(g.doc, HintOf(r.route));
    if (avoid) {
      // Clear of every other level by a margin, so that a later neighbour cannot tip it over.
      LevelSignature mine = Signature(g.doc, p.name, dir);
      bool near = false;
      for (const LevelSignature& other : *avoid) near = near || Similarity(mine, other) >= kNearDuplicate - 0.05f;
      if (near) continue;
    }
    // The written file must play as it was solved.
    BotLevel check{p.name, "", "", g.doc.dump(), {}, false};
    BotOptions bo;
    bo.contentDir = dir;
    if (!PlayLevel(check, bo).won) continue;
    if (kept++ > 0 && score >= row.score) continue;
    best = g.doc;
    row = Measured{slot.resource, ease ? "balanced" : "", p.seed, p.difficulty, score, r.trials, r.length, r.wraps,
                   r.waited, Mechanics(g.mechanics), g.kit, slot.series, g.recipe};
  }
  if (kept == 0) return false;
  if (!WriteFile(outFile, LevelText(best))) {
    std::cerr << outFile << ": cannot be written\n";
    return false;
  }
  return true;
}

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

int main(int argc, char** argv) {
  CLI::App app{"level_gen: makes, solves and checks the game's levels"};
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

  auto* solve = app.add_subcommand("solve", "Find a route for a level file");
  std::string levelFile;
  bool write = false;
  solve->add_option("file", levelFile)->required();
  solve->add_flag("--write", write, "Write the route into the file's hint path");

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

  CLI11_PARSE(app, argc, argv);
  const std::string dir = ContentDirOr(contentDir);

  try {
    if (*make) {
      std::ofstream out(csv, std::ios::app);
      if (!out) throw std::runtime_error(csv + ": cannot be written");
      int made = 0, failed = 0;
      std::vector<Mechanic> must;
      for (const std::string& w : withNames) {
        Mechanic m;
        if (!ParseMechanic(w, m)) throw std::runtime_error(fmt::format("make: --with: no mechanic \"{}\"", w));
        if (!MechanicAvailable(m, dir)) throw std::runtime_error(fmt::format("make: --with: {} needs a gadget prefab missing from {}", w, dir));
        must.push_back(m);
      }
      std::vector<LevelSignature> onDisk;
      if (distinct) onDisk = SignaturesOnDisk(dir);
      for (int n = from; n <= to; ++n) {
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
        std::vector<LevelSignature> others;
        for (const LevelSignature& sg : onDisk)
          if (sg.name != fmt::format("Level/lv{}", n)) others.push_back(sg);
        // A slot that meets none of them yet cannot show them.
        std::vector<Mechanic> slotMust;
        for (Mechanic m : must)
          if (std::find(slot.pool.begin(), slot.pool.end(), m) != slot.pool.end()) slotMust.push_back(m);
        if (!must.empty() && slotMust.empty()) {
          std::cout << fmt::format("lv{}: none of --with is known by this level\n", n);
          ++failed;
          continue;
        }
        if (MakeOne(slot, seed, false, 0, dir, file, row, attempts, 1e9f, distinct ? &others : nullptr, slotMust)) {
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
    if (*solve) {
      std::string text;
      if (!ReadWholeFile(levelFile, text)) throw std::runtime_error(levelFile + ": cannot be read");
      json doc = json::parse(text);
      SolveOptions so;
      so.contentDir = contentDir;
      SolveResult r = Solve(doc, levelFile, so);
      std::cout << (r.won ? "solved" : "not solved") << " in " << r.trials << " trials";
      if (!r.won) std::cout << ": " << r.lastFailure;
      std::cout << "\n";
      for (const BotStep& s : r.route) std::cout << fmt::format("  ({:.2f}, {:.2f}) hold {:.1f}\n", s.at.x, s.at.y, s.wait);
      if (r.won) std::cout << fmt::format("difficulty {:.2f}: length {:.1f}, wraps {}, held {:.1f}s\n", DifficultyScore(r), r.length, r.wraps, r.waited);
      if (r.won && write) {
        SetHintPath(doc, HintOf(r.route));
        WriteFile(levelFile, LevelText(doc));
      }
      return r.won ? 0 : 1;
    }
    if (*measure) {
      std::ofstream out(csv, std::ios::app);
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
        json doc = json::parse(text);
        SolveResult r = Solve(doc, file, so);
        if (made.count(n)) {
          // A generated level: measured again by the solver as it is now; one it
          // no longer solves keeps its row and its hint path.
          if (!r.won) {
            std::cout << fmt::format("lv{} not solved ({}): row kept\n", n, r.lastFailure) << std::flush;
            continue;
          }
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
        if (!r.won) {
          r.trials = so.maxTrials;
          r.length = hint.pathLength;
          r.wraps = hint.maxWraps;
          r.waited = hint.waited;
        }
        Measured m{n, "", 0, 0, DifficultyScore(r), r.trials, r.length, r.wraps, r.waited, "hand", "hand", kSeries, ""};
        out << CsvLine(m);
        std::cout << fmt::format("lv{} {:.2f} {} trials={}\n", n, m.score, r.won ? "solved" : "not solved", r.trials) << std::flush;
      }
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
      // numbering's (level id plays resource id, or id + 19 above 400).
      std::vector<int> legacy;
      for (int id = 1; id <= kSeriesLength; ++id) legacy.push_back(id <= 400 ? id : id + 19);
      std::map<int, Spike> worst;
      for (const std::vector<int>* seq : {&progression, &legacy}) {
        for (size_t i = kFirstGenerated - 1; i < seq->size(); ++i) {
          int res = (*seq)[i];
          const Measured* m = byRes.count(res) ? byRes[res] : nullptr;
          if (!m || m->seed == 0 || PlanSlot(res).introduce) continue;
          std::vector<float> around;
          for (size_t j = i >= 4 ? i - 4 : 0; j < std::min(seq->size(), i + 5); ++j)
            if (j != i && byRes.count((*seq)[j])) around.push_back(byRes[(*seq)[j]]->score);
          if (around.size() < 4) continue;
          std::sort(around.begin(), around.end());
          float median = around[around.size() / 2];
          Spike sp{m->score / std::max(0.1f, median), res, static_cast<int>(i + 1)};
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
        Slot slot = PlanSlot(s.resource, m->series);
        slot.difficulty = m->target;
        Measured row;
        std::string file = fmt::format("{}/BalancedLevels/lv{}.json", dir, s.resource);
        std::vector<LevelSignature> others;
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
      auto number = [](const std::string& name) { return std::stoi(name.substr(name.rfind("lv") + 2)); };
      const std::set<int> keep(keepList.begin(), keepList.end());
      auto movable = [&](const std::string& name) {
        int n = number(name);
        return name.rfind("Level/", 0) == 0 && n >= kFirstGenerated && !PlanSlot(n).introduce && !keep.count(n);
      };
      std::ofstream out(csv, std::ios::app);
      int fixed = 0, failed = 0;
      for (int round = 0; round < 3; ++round) {
        SimilarityReport rep = CompareAll(sigs, [](const std::string& a, const std::string& b) {
          return a.substr(a.rfind("lv")) == b.substr(b.rfind("lv")) && a != b;
        });
        if (rep.duplicates.empty()) break;
        std::set<std::string> victims;
        for (const SimilarPair& pr : rep.duplicates) {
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
          if (!MakeOne(slot, seed + static_cast<unsigned long long>(round) * 7777ull, false, 0, dir, file, row, 30, 1e9f, &others)) {
            ++failed;
            std::cout << v << ": no distinct level found\n";
            continue;
          }
          out << CsvLine(row) << std::flush;
          std::string text;
          ReadWholeFile(file, text);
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
      std::map<std::pair<int, std::string>, const Measured*> by;
      for (const Measured& m : rows) by[{m.resource, m.variant}] = &m;
      std::vector<CurvePoint> pts;
      for (size_t i = 0; i < numbering.progression.size() && i < static_cast<size_t>(kSeriesLength); ++i) {
        int r = numbering.progression[i];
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
      ValidateReport r = Validate(vo, quiet ? nullptr : &std::cout);
      std::cout << FormatReport(r.similarity) << FormatFigures(r);
      for (const std::string& e : r.errors) std::cout << "ERROR " << e << "\n";
      std::cout << fmt::format("{} resources, {} played by the bot (hint path and straight drag), bot {:.1f}s CPU, total {:.1f}s CPU, {} errors\n",
                               r.resources, r.played, r.botCpuSeconds, r.totalCpuSeconds, r.errors.size());
      return r.errors.empty() ? 0 : 1;
    }
    if (*shots) {
      fs::create_directories(shotDir);
      BotOptions bo;
      bo.contentDir = contentDir;
      bo.screenshotDir = shotDir;
      int failed = 0;
      for (int n : ParseList(shotList)) {
        std::string path = fmt::format("{}/lv{}", balanced ? "BalancedLevels" : "Level", n);
        BotResult r = PlayLevel(BotLevel{fmt::format("{}lv{}", balanced ? "b" : "", n), path, "", "", {}, false}, bo);
        std::cout << BotLine(r) << "\n";
        failed += r.won ? 0 : 1;
      }
      return failed == 0 ? 0 : 1;
    }
  } catch (const std::exception& e) {
    std::cerr << "level_gen: " << e.what() << "\n";
    return 2;
  }
  return 0;
}
