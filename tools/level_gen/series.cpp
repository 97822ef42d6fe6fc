#include "tools/level_gen/series.h"

#include "tools/level_gen/recipes.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <fstream>
#include <map>
#include <numeric>
#include <random>
#include <sstream>

namespace yoink::levelgen {

namespace {

// Where each mechanic first appears among the generated levels.
const std::map<Mechanic, int>& Intros() {
  static const std::map<Mechanic, int> m = {
      {Mechanic::Wall, 41},        {Mechanic::PostSpikes, 42}, {Mechanic::PostFlame, 44},
      {Mechanic::PostSaw, 46},     {Mechanic::Puffer, 48},     {Mechanic::RailSaw, 51},
      {Mechanic::Blade, 55},       {Mechanic::TimedSpikes, 60}, {Mechanic::Door, 66},
      {Mechanic::LaserButton, 72}, {Mechanic::Collector, 80}, {Mechanic::PostBomb, 86},
      {Mechanic::MouseTrap, 93},   {Mechanic::Lamp, 97},       {Mechanic::CameraSmoke, 103},
      {Mechanic::Car, 109},        {Mechanic::Fish, 115}};
  return m;
}

// The shape of the curve at a place in the series: rising, with a short climb
// over every ten levels and a breather at the start of each.
float Curve(int place, int first, int last) {
  float u = static_cast<float>(place - first) / static_cast<float>(std::max(1, last - first));
  float base = 0.12f + 0.8f * std::pow(u, 0.9f);
  int q = (place - first) % 10;
  if (q == 0) return base * 0.55f;
  return std::clamp(base - 0.08f + 0.16f * static_cast<float>(q) / 9.0f, 0.05f, 1.0f);
}

std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::string cur;
  std::istringstream in(s);
  while (std::getline(in, cur, sep)) out.push_back(cur);
  if (!s.empty() && s.back() == sep) out.push_back("");
  return out;
}

}  // namespace

int IntroLevel(Mechanic m) { return Intros().at(m); }

namespace {
int SeriesOf(Mechanic m) { return static_cast<int>(m) > static_cast<int>(Mechanic::MouseTrap) ? 2 : 1; }
}  // namespace

Slot PlanSlot(int resource, int series) {
  Slot s;
  s.resource = resource;
  s.series = series;
  if (resource < kFirstGenerated) {
    // A gap among the hand-made levels: an early one-band level of the known basics.
    s.difficulty = 0.25f;
    for (const auto& [m, at] : Intros())
      if (at < 60) s.pool.push_back(m);
    return s;
  }
  s.difficulty = Curve(resource, kFirstGenerated, kLastResource);
  for (const auto& [m, at] : Intros()) {
    if (SeriesOf(m) > series) continue;
    if (at == resource) {
      s.introduce = true;
      s.pool.insert(s.pool.begin(), m);
    } else if (at < resource) {
      s.pool.push_back(m);
    }
  }
  if (s.introduce) s.difficulty = 0.12f;
  return s;
}

float ChapterCurve(int level) {
  const float u = std::clamp(static_cast<float>(level - kFirstRecipeLevel) / static_cast<float>(kSeriesLength - kFirstRecipeLevel), 0.0f, 1.0f);
  const float base = 0.3f + 0.62f * u;
  const int q = (level - 1) % kChapterLength;
  if (q == 0) return base * 0.55f;
  if (q == kChapterLength / 2) return base * 0.7f;
  if (q == kChapterLength - 1) return std::min(1.0f, base + 0.18f);
  const float inHalf = static_cast<float>(q % (kChapterLength / 2)) / (kChapterLength / 2 - 1);
  return std::clamp(base - 0.08f + 0.18f * inHalf, 0.05f, 1.0f);
}

bool PlannedBreather(int level) {
  const int q = (level - 1) % kChapterLength;
  return q == 0 || q == kChapterLength / 2;
}

std::vector<CurveDrop> UnplannedDrops(const std::function<std::optional<float>(int)>& scoreAt) {
  constexpr size_t kWindow = 9;
  std::vector<CurveDrop> out;
  std::deque<float> recent;
  for (int level = kFirstRecipeLevel; level <= kSeriesLength; ++level) {
    const std::optional<float> score = scoreAt(level);
    if (!score) {
      recent.clear();
      continue;
    }
    if (recent.size() == kWindow) {
      const float running = std::accumulate(recent.begin(), recent.end(), 0.0f) / static_cast<float>(kWindow);
      if (recent.back() - *score > running / 3 && !PlannedBreather(level)) out.push_back({level, recent.back(), *score, running});
      recent.pop_front();
    }
    recent.push_back(*score);
  }
  return out;
}

std::vector<RecipeSlot> PlanRecipeSlots(int firstLevel, int lastLevel) {
  const std::vector<Recipe>& all = Recipes();
  const int total = lastLevel - firstLevel + 1;
  // Two below the 3% limit: a slot whose recipe cannot be made takes a fallback.
  const int cap = std::max(1, static_cast<int>(0.03f * static_cast<float>(total)) - 2);
  std::map<std::string, int> uses;
  std::vector<RecipeSlot> plan;
  std::mt19937_64 rng(20261226);
  for (int level = firstLevel; level <= lastLevel; ++level) {
    RecipeSlot slot;
    slot.level = level;
    slot.resource = LegacyResourceNumber(level);
    slot.difficulty = ChapterCurve(level);
    const int q = (level - 1) % kChapterLength;
    const float want = 1.0f + 4.0f * slot.difficulty;
    std::vector<std::pair<float, std::string>> ranked;
    for (const Recipe& r : all) {
      if (r.firstLevel > level || uses[r.name] >= cap) continue;
      if (!plan.empty() && plan.back().recipe == r.name) continue;
      float cost = std::abs(static_cast<float>(r.weight) - want) + 0.25f * static_cast<float>(uses[r.name]);
      if (q == kChapterLength - 1 && r.weight == 5) cost -= 1.5f;  // a set piece to end the chapter
      if (PlannedBreather(level) && r.weight > 2) cost += 2.0f;
      if (r.weight == 5 && q != kChapterLength - 1) cost += 1.0f;
      cost += std::uniform_real_distribution<float>(0, 0.3f)(rng);
      ranked.push_back({cost, r.name});
    }
    std::sort(ranked.begin(), ranked.end());
    if (ranked.empty()) continue;
    slot.recipe = ranked[0].second;
    for (size_t i = 1; i < ranked.size() && slot.fallbacks.size() < 6; ++i) slot.fallbacks.push_back(ranked[i].second);
    uses[slot.recipe]++;
    plan.push_back(slot);
  }
  // A fallback must not repeat the next level's recipe either.
  for (size_t i = 0; i + 1 < plan.size(); ++i) {
    auto& f = plan[i].fallbacks;
    f.erase(std::remove(f.begin(), f.end(), plan[i + 1].recipe), f.end());
  }
  return plan;
}

std::string CsvHeader() { return "resource,variant,seed,target,score,trials,length,wraps,waited,mechanics,kit,series,recipe\n"; }

std::string CsvLine(const Measured& m) {
  return fmt::format("{},{},{},{:.3f},{:.3f},{},{:.2f},{},{:.2f},{},{},{},{}\n", m.resource, m.variant, m.seed, m.target,
                     m.score, m.trials, m.length, m.wraps, m.waited, m.mechanics, m.kit, m.series, m.recipe);
}

std::vector<Measured> ReadCsv(const std::string& file, std::vector<std::string>& errors) {
  std::vector<Measured> out;
  std::ifstream in(file);
  if (!in) {
    errors.push_back(file + ": cannot be read");
    return out;
  }
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    ++n;
    if (line.empty() || line.rfind("resource,", 0) == 0) continue;
    std::vector<std::string> f = Split(line, ',');
    if (f.size() < 11 || f.size() > 13) {
      errors.push_back(fmt::format("{}: line {}: expected 11 to 13 fields, found {}", file, n, f.size()));
      continue;
    }
    try {
      Measured m;
      m.resource = std::stoi(f[0]);
      m.variant = f[1];
      m.seed = std::stoull(f[2]);
      m.target = std::stof(f[3]);
      m.score = std::stof(f[4]);
      m.trials = std::stoi(f[5]);
      m.length = std::stof(f[6]);
      m.wraps = std::stoi(f[7]);
      m.waited = std::stof(f[8]);
      m.mechanics = f[9];
      m.kit = f[10];
      m.series = f.size() > 11 ? std::stoi(f[11]) : 1;
      if (f.size() > 12) m.recipe = f[12];
      out.push_back(m);
    } catch (const std::exception&) {
      errors.push_back(fmt::format("{}: line {}: a number field holds \"{}\"", file, n, line));
    }
  }
  return out;
}

std::vector<int> BuildProgression(const std::vector<Measured>& levels) {
  std::vector<int> order;
  std::vector<const Measured*> gen;
  for (int r = 1; r < kFirstGenerated; ++r) order.push_back(r);
  for (const Measured& m : levels)
    if (m.variant.empty() && m.resource >= kFirstGenerated) gen.push_back(&m);
  // A level that uses a mechanic ranks after that mechanic's first level: its
  // key is its own score, raised to just above the first level's when lower.
  std::map<int, float> scoreOf;
  for (const Measured* m : gen) scoreOf[m->resource] = m->score;
  std::map<const Measured*, float> key;
  for (const Measured* m : gen) {
    float k = m->score;
    for (const auto& [mech, intro] : Intros()) {
      if (intro == m->resource || !scoreOf.count(intro)) continue;
      if (("+" + m->mechanics + "+").find("+" + std::string(MechanicName(mech)) + "+") != std::string::npos)
        k = std::max(k, scoreOf[intro] + 0.01f);
    }
    key[m] = k;
  }
  std::sort(gen.begin(), gen.end(), [&](const Measured* a, const Measured* b) { return key[a] < key[b]; });
  // The series has room for 740 of them: the hardest few are left for the levels
  // the old numbering reaches on its own.
  const size_t room = static_cast<size_t>(kSeriesLength - (kFirstGenerated - 1));
  if (gen.size() > room) gen.resize(room);
  // Places ranked by the curve's height; the easiest level takes the lowest place.
  std::vector<int> places;
  for (int p = kFirstGenerated; p < kFirstGenerated + static_cast<int>(gen.size()); ++p) places.push_back(p);
  const int lastPlace = kFirstGenerated + static_cast<int>(gen.size()) - 1;
  std::stable_sort(places.begin(), places.end(), [&](int a, int b) {
    return Curve(a, kFirstGenerated, lastPlace) < Curve(b, kFirstGenerated, lastPlace);
  });
  std::vector<const Measured*> at(static_cast<size_t>(lastPlace + 1), nullptr);
  for (size_t i = 0; i < gen.size(); ++i) at[static_cast<size_t>(places[i])] = gen[i];
  // A mechanic's first level comes no later than the place the series plan
  // gives it (an easy level fits a breather far on as well as an early place;
  // the early one is where a player should meet the mechanic): it moves up to
  // that place and the levels between move one on.
  std::vector<std::pair<int, int>> planned;  // (place, resource), earliest first
  for (const auto& [mech, intro] : Intros()) planned.push_back({intro, intro});
  std::sort(planned.begin(), planned.end());
  for (const auto& [place, intro] : planned) {
    if (place > lastPlace) continue;
    auto first = at.begin() + place;
    auto it = std::find_if(first, at.end(), [&](const Measured* m) { return m && m->resource == intro; });
    if (it != at.end()) std::rotate(first, it, it + 1);
  }
  // A mechanic's first level comes before every other level that uses it.
  for (bool moved = true; moved;) {
    moved = false;
    for (const auto& [mech, intro] : Intros()) {
      const std::string name = MechanicName(mech);
      int introAt = -1, firstUse = -1;
      for (int p = kFirstGenerated; p <= lastPlace; ++p) {
        const Measured* m = at[static_cast<size_t>(p)];
        if (!m) continue;
        if (m->resource == intro) introAt = p;
        else if (firstUse < 0 && ("+" + m->mechanics + "+").find("+" + name + "+") != std::string::npos) firstUse = p;
      }
      if (introAt > 0 && firstUse > 0 && firstUse < introAt) {
        std::swap(at[static_cast<size_t>(introAt)], at[static_cast<size_t>(firstUse)]);
        moved = true;
      }
    }
  }
  for (int p = kFirstGenerated; p <= lastPlace; ++p) order.push_back(at[static_cast<size_t>(p)]->resource);
  // Too few generated levels: the plain numbering fills the rest.
  for (int r = kFirstGenerated; order.size() < static_cast<size_t>(kSeriesLength); ++r)
    if (std::find(order.begin(), order.end(), r) == order.end()) order.push_back(r);
  return order;
}

std::vector<int> ChapterProgression(const std::vector<Measured>& rows) {
  std::map<int, const Measured*> by;
  for (const Measured& m : rows)
    if (m.variant.empty()) by[m.resource] = &m;
  std::vector<int> order;
  for (int level = 1; level < kFirstRecipeLevel; ++level) order.push_back(LegacyResourceNumber(level));
  auto recipeOf = [&](int res) { return by.count(res) ? by[res]->recipe : std::string(); };
  // Recipe levels and band levels were measured on different scales: each is
  // ranked among its own kind, and the rank (0..1) orders the series.
  std::vector<int> all;
  for (int level = kFirstRecipeLevel; level <= kSeriesLength; ++level) all.push_back(LegacyResourceNumber(level));
  std::map<int, float> rank;
  for (bool recipes : {true, false}) {
    std::vector<int> group;
    for (int r : all)
      if (recipeOf(r).empty() != recipes) group.push_back(r);
    std::stable_sort(group.begin(), group.end(), [&](int a, int b) {
      return (by.count(a) ? by[a]->score : 0.0f) < (by.count(b) ? by[b]->score : 0.0f);
    });
    for (size_t i = 0; i < group.size(); ++i)
      rank[group[i]] = group.size() > 1 ? static_cast<float>(i) / static_cast<float>(group.size() - 1) : 0.5f;
  }
  auto scoreOf = [&](int res) { return rank.count(res) ? rank[res] : 0.0f; };
  std::stable_sort(all.begin(), all.end(), [&](int a, int b) { return scoreOf(a) < scoreOf(b); });
  // A chapter holding too many levels of one recipe cannot keep them apart: the
  // hardest of the surplus trades places with the nearest later level of another
  // recipe (scores sorted, so it is hardly harder).
  constexpr int kMostOfOneRecipePerChapter = 3;
  for (size_t first = 0; first + kChapterLength <= all.size(); first += kChapterLength) {
    for (bool moved = true; moved;) {
      moved = false;
      std::map<std::string, int> count;
      for (size_t i = first; i < first + kChapterLength; ++i) count[recipeOf(all[i])]++;
      for (size_t i = first + kChapterLength; i-- > first && !moved;) {
        const std::string r = recipeOf(all[i]);
        if (r.empty() || count[r] <= kMostOfOneRecipePerChapter) continue;
        for (size_t j = first + kChapterLength; j < all.size(); ++j) {
          const std::string other = recipeOf(all[j]);
          if (other == r || (!other.empty() && count[other] >= kMostOfOneRecipePerChapter)) continue;
          std::swap(all[i], all[j]);
          moved = true;
          break;
        }
      }
    }
  }
  for (int first = kFirstRecipeLevel; first <= kSeriesLength; first += kChapterLength) {
    const int last = std::min(kSeriesLength, first + kChapterLength - 1);
    std::vector<int> res(all.begin() + (first - kFirstRecipeLevel), all.begin() + (last - kFirstRecipeLevel + 1));
    if (static_cast<int>(res.size()) < kChapterLength) {
      order.insert(order.end(), res.begin(), res.end());
      continue;
    }
    std::stable_sort(res.begin(), res.end(), [&](int a, int b) { return scoreOf(a) < scoreOf(b); });
    // The chapter opens on its easiest recipe level: band levels are ranked on
    // their own older scale, so one of them ranking lowest says little.
    auto firstRecipe = std::find_if(res.begin(), res.end(), [&](int r) { return !recipeOf(r).empty(); });
    if (firstRecipe != res.end()) std::rotate(res.begin(), firstRecipe, firstRecipe + 1);
    std::vector<int> placed(kChapterLength, 0);
    const int mid = kChapterLength / 2;
    placed[0] = res[0];
    placed[static_cast<size_t>(mid)] = res[1];
    placed[kChapterLength - 1] = res[kChapterLength - 1];
    // The rest alternate between the halves, so each half rises.
    int a = 1, b = mid + 1;
    for (int i = 2; i < kChapterLength - 1; ++i) {
      if ((i % 2 == 0 && a < mid) || b >= kChapterLength - 1) placed[static_cast<size_t>(a++)] = res[static_cast<size_t>(i)];
      else placed[static_cast<size_t>(b++)] = res[static_cast<size_t>(i)];
    }
    // Neighbours sharing a recipe: swap the later one with the nearest level of the
    // same half that fits between its new neighbours.
    auto clash = [&](const std::vector<int>& v, int i, int prev) {
      std::string r = recipeOf(v[static_cast<size_t>(i)]);
      if (r.empty()) return false;
      int before = i > 0 ? v[static_cast<size_t>(i - 1)] : prev;
      int after = i + 1 < static_cast<int>(v.size()) ? v[static_cast<size_t>(i + 1)] : 0;
      return recipeOf(before) == r || (after && recipeOf(after) == r);
    };
    const int prev = order.empty() ? 0 : order.back();
    for (int pass = 0; pass < 6; ++pass)
      for (int i = 0; i < kChapterLength; ++i) {
        // The opener, the middle breather and the closer stay; their clashing
        // neighbour moves instead.
        if (i == 0 || i == mid || i == kChapterLength - 1 || !clash(placed, i, prev)) continue;
        for (int d = 1; d < kChapterLength; ++d) {
          bool done = false;
          for (int j : {i + d, i - d}) {
            if (j < 0 || j >= kChapterLength || j == 0 || j == mid || j == kChapterLength - 1) continue;
            std::swap(placed[static_cast<size_t>(i)], placed[static_cast<size_t>(j)]);
            if (!clash(placed, i, prev) && !clash(placed, j, prev)) {
              done = true;
              break;
            }
            std::swap(placed[static_cast<size_t>(i)], placed[static_cast<size_t>(j)]);
          }
          if (done) break;
        }
      }
    order.insert(order.end(), placed.begin(), placed.end());
  }
  return order;
}

std::string ProgressionText(const std::vector<int>& order) {
  std::string s;
  for (int r : order) s += std::to_string(r) + "\r\n";
  return s;
}

}  // namespace yoink::levelgen
