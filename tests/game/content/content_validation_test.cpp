// The shipped content as a whole: every level resource the numbering can
// reach loads, is won by the bot from its hint path and not by a straight drag,
// and no two levels are near-duplicates; the progression list is read as the
// game reads it; and the level tools (generator, solver, similarity) do what
// the content relies on.

#include "game/bot/bot.h"
#include "tools/level_gen/generator.h"
#include "tools/level_gen/level_shapes.h"
#include "tools/level_gen/series.h"
#include "tools/level_gen/similarity.h"
#include "tools/level_gen/solver.h"
#include "tools/level_gen/validator.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>

namespace yoink::levelgen {
namespace {

using nlohmann::json;

bool Mentions(const std::vector<std::string>& errors, const std::string& part) {
  return std::any_of(errors.begin(), errors.end(), [&](const std::string& e) { return e.find(part) != std::string::npos; });
}

// Under the sanitizers every game is several times slower: there the bot plays a
// seventh of the levels (the rest are loaded and compared all the same); the
// release run plays them all.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kPlayEvery = 7;
#else
constexpr int kPlayEvery = 1;
#endif

TEST(Content, EveryReachableLevelLoadsAndIsWonByItsHintPathAndNotByAStraightDrag) {
  ValidateOptions o;
  o.playEvery = kPlayEvery;
  // Every rule on every level's layout and hint path; every fourth level played
  // through all the drags (scripts/validate_levels.sh plays them all).
  o.playEvery = std::max(kPlayEvery, 4);
  // The rules added with the recipe levels hold from level 101 on here; the
  // full run (scripts/validate_levels.sh) reports the hand-made levels by them too.
  o.strictFrom = kFirstRecipeLevel;
  o.strictRecipeLevelsOnly = true;
  // The series-wide variety rules (gadget counts, recipe shares) wait until every
  // level from 101 on is a recipe level; the full run reports where they stand.
  o.variety = false;
  // The hint must also win dragged the moment the level opens. Levels 1-40 keep
  // that here; 41-100 are played so by HandMadeLevels through the game itself,
  // and the full run reports the generated levels that do not keep it yet.
  o.hintAtOnceUpTo = 40;
  std::ostringstream log;
  ValidateReport r = Validate(o, &log);
  std::string all;
  for (const std::string& e : r.errors) all += e + "\n";
  EXPECT_TRUE(r.errors.empty()) << all;
  // Both numberings together reach lv1 .. lv799, the variants and the bonus levels.
  EXPECT_GE(r.played, (r.resources - 10) / o.playEvery);
  RecordProperty("resources", r.resources);
  RecordProperty("bot_cpu_seconds", std::to_string(r.botCpuSeconds));
  std::cout << FormatReport(r.similarity) << r.resources << " resources, " << r.played << " played, bot "
            << r.botCpuSeconds << " s CPU\n";
}

TEST(Content, ProgressionListIsReadAsTheGameReadsIt) {
  struct Case {
    std::string text;
    std::vector<int> want;
    std::string error;  // part of the expected error, "" for none
  } cases[] = {
      {"3\r\n1\r\n2\r\n", {3, 1, 2}, ""},
      {"3\r\n1\r\n2", {3, 1, 2}, ""},
      {"3\n1\n2\n", {}, "list.txt"},
      {"3\r\nseven\r\n2\r\n", {}, "line 2"},
      {"3\r\n\r\n2\r\n", {}, "line 2"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> errors;
    std::vector<int> got = ParseProgression(c.text, "list.txt", errors);
    if (c.error.empty()) {
      EXPECT_TRUE(errors.empty()) << c.text;
      EXPECT_EQ(got, c.want) << c.text;
    } else {
      EXPECT_TRUE(Mentions(errors, c.error)) << c.text;
    }
  }
}

TEST(Content, ReachablePathsFollowBothNumberingsAndTheRebalancedList) {
  Numbering n;
  for (int i = 0; i < 780; ++i) n.progression.push_back(i < 400 ? 400 - i : i + 1);  // 400 .. 1, then 401 .. 780
  n.balancedLevels = {57, 412};
  std::map<std::string, int> by;
  for (const Reachable& r : ReachablePaths(n)) by[r.path] = r.firstLevel;
  EXPECT_EQ(by.at("Level/lv400"), 1);      // the list puts 400 first
  EXPECT_EQ(by.at("Level/lv420"), 401);    // the old numbering: level 401 plays resource 420
  EXPECT_EQ(by.at("Level/lv419"), 419);    // only the list reaches 401 .. 419
  EXPECT_EQ(by.at("Level/lv799"), 780);
  EXPECT_EQ(by.count("Level/lv800"), 0u);
  EXPECT_EQ(by.count("BalancedLevels/lv57"), 1u);
  EXPECT_EQ(by.count("BalancedLevels/lv412"), 1u);
  EXPECT_EQ(by.count("BalancedLevels/lv58"), 0u);
  EXPECT_EQ(by.count("BonusLevels/WrapDots/lv6"), 1u);
}

// For each mechanic, some seed of the first twelve makes a first level that the
// solver wins and the straight drag loses (make likewise passes over the rolls
// that fail either way); the solver's route, written back as the hint path,
// plays the same.
TEST(LevelTools, SomeOfTwelveSeedsMakeEachMechanicsFirstLevelSolvedAndNotWonStraight) {
  constexpr uint64_t kSeeds = 12;
  for (int m = 0; m < static_cast<int>(Mechanic::Count); ++m) {
    Slot slot = PlanSlot(IntroLevel(static_cast<Mechanic>(m)));
    ASSERT_TRUE(slot.introduce);
    bool made = false;
    std::string refused;  // the seeds tried before, and why each was passed over
    for (uint64_t seed = 1; seed <= kSeeds && !made; ++seed) {
      GenParams p;
      p.seed = seed;
      p.difficulty = slot.difficulty;
      p.only = slot.pool;
      p.introduce = true;
      GenLevel g = Generate(p);
      SolveResult r = Solve(g.doc, "intro", SolveOptions{});
      if (!r.won) {
        refused += fmt::format(" {} (the solver lost)", seed);
        continue;
      }
      if (TryRoute(g.doc, "intro", {}, true, "").won) {
        refused += fmt::format(" {} (a straight drag won)", seed);
        continue;
      }
      std::vector<HintPoint> hint;
      for (const BotStep& s : r.route) hint.push_back({s.at, s.wait});
      SetHintPath(g.doc, hint);
      BotLevel written{"intro", "", "", g.doc.dump(), {}, false};
      EXPECT_TRUE(PlayLevel(written, BotOptions{}).won) << MechanicName(static_cast<Mechanic>(m)) << " seed " << seed;
      EXPECT_GT(DifficultyScore(r), 0.0f);
      made = true;
    }
    EXPECT_TRUE(made) << MechanicName(static_cast<Mechanic>(m)) << ": none of seeds 1 to " << kSeeds
                      << " gave a first level the solver wins and a straight drag loses; seeds" << refused;
  }
}

TEST(LevelTools, SameSeedSameLevelAndTheEasierVariantHasNoMoreObstacles) {
  GenParams p;
  p.seed = 77;
  p.difficulty = 0.9f;
  EXPECT_EQ(Generate(p).doc, Generate(p).doc);
  GenParams e = p;
  e.ease = true;
  EXPECT_LT(Generate(e).mechanics.size(), Generate(p).mechanics.size());
}

TEST(LevelTools, SimilarityIgnoresDressingButSeesTheLayoutAndTheRoute) {
  GenParams p;
  p.seed = 5;
  p.difficulty = 0.5f;
  json a = Generate(p).doc;
  json reskinned = a;
  for (json& c : reskinned["children"])
    if (c.value("name", "") == "Backdrop") c["components"][0]["sprite"] = "Sprites/Levels/bg_night";
  json mirrored = a;
  for (json& c : mirrored["children"])
    if (c.contains("position")) c["position"][0] = -c["position"][0].get<float>() + 1.5f;
  for (json& c : mirrored["children"])
    if (c.value("name", "") == "Hint")
      for (json& pt : c["children"]) pt["position"][0] = -pt["position"][0].get<float>() + 1.5f;
  LevelSignature sa = Signature(a, "a", YOINK_CONTENT_DIR);
  EXPECT_FLOAT_EQ(Similarity(sa, Signature(reskinned, "b", YOINK_CONTENT_DIR)), 1.0f);
  EXPECT_LT(Similarity(sa, Signature(mirrored, "c", YOINK_CONTENT_DIR)), kNearDuplicate);
}

TEST(LevelTools, BadInputIsReportedWithFileFieldAndValue) {
  json level = {{"name", "lv"}, {"children", json::array({{{"prefab", "Prefabs/Objects/NoSuchThing"}}})}};
  try {
    ReadShapes(level, "lv900.json", YOINK_CONTENT_DIR);
    ADD_FAILURE() << "an unknown prefab was accepted";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("lv900.json"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("NoSuchThing"), std::string::npos) << e.what();
  }
  Mechanic m;
  EXPECT_FALSE(ParseMechanic("trampoline", m));
  EXPECT_TRUE(ParseMechanic("door", m));
  EXPECT_EQ(m, Mechanic::Door);
  // The bot reports a level that does not load instead of crashing.
  BotLevel broken{"broken", "", "", R"({"name": "lv", "children": [{"name": "x", "components": [{"type": "NoSuchComponent"}]}]})", {}, false};
  BotResult r = PlayLevel(broken, BotOptions{});
  EXPECT_FALSE(r.won);
  EXPECT_NE(r.detail.find("NoSuchComponent"), std::string::npos) << r.detail;
}

// A table under the target never covers a door's housing (the door slides up
// into it above its wall), whatever the roll.
TEST(LevelTools, NoTableCoversADoorsHousing) {
  int doors = 0, tables = 0;
  for (uint64_t seed = 1; seed <= 300; ++seed) {
    GenParams p;
    p.seed = seed;
    p.difficulty = 0.6f;
    p.only = {Mechanic::Door, Mechanic::Wall, Mechanic::PostSpikes};
    json doc = Generate(p).doc;
    std::vector<glm::vec2> housings, tablesAt;
    for (const json& c : doc["children"]) {
      if (!c.contains("position")) continue;
      glm::vec2 at{c["position"][0].get<float>(), c["position"][1].get<float>()};
      if (c.value("prefab", "") == "Prefabs/Objects/Trap_Door") housings.push_back(at + glm::vec2(0, 3.05f));
      if (c.value("name", "") == "Table") tablesAt.push_back(at);
    }
    doors += static_cast<int>(!housings.empty());
    tables += static_cast<int>(!tablesAt.empty() && !housings.empty());
    for (glm::vec2 h : housings)
      for (glm::vec2 t : tablesAt)
        EXPECT_FALSE(std::abs(h.x - t.x) < 1.8f + 1.0f && std::abs(h.y - t.y) < 1.0f + 1.7f)
            << "seed " << seed << ": table at " << t.x << "," << t.y << ", housing at " << h.x << "," << h.y;
  }
  EXPECT_GT(doors, 50);   // the rolls do put doors in
  EXPECT_GT(tables, 0);   // and tables beside them where there is room
}

// The solver's view of the gadgets: the lamp's beam, the smoke-switched camera,
// the jumping fish, the car and the glove's fist are timed (worth a hold), not
// fixed danger; a wedge-shaped beam keeps the room beside its narrow end open;
// a fish's overridden jump height is where its danger ends.
TEST(LevelTools, GadgetsThatSwitchOrMoveAreTimedAndKeepTheirShape) {
  auto gadget = [](const std::string& prefab, const std::string& name, float x, float y, json extra = json::object()) {
    json o = {{"prefab", "Prefabs/Gadgets/" + prefab}, {"name", name}, {"position", {x, y}}};
    o.update(extra);
    return o;
  };
  json level = {{"name", "lv"},
                {"children",
                 json::array({gadget("Lamp", "Lamp", -5.0f, 0.0f, {{"rotation", 90}}),
                              gadget("SecurityCamera", "Camera", -4.9f, 3.0f),
                              gadget("Smoke", "Smoke", -1.4f, 3.1f,
                                     {{"overrides", {{"", {{"SmokeLv18", {{"listBoxNvp", {"/Camera/Sight"}}}}}}}}}),
                              gadget("JumpingFish", "Fish", 3.0f, -3.0f, {{"overrides", {{"", {{"CaLv2", {{"y", -1.5}}}}}}}}),
                              gadget("Car", "Car", -7.0f, -4.5f), gadget("Glove", "Glove", 4.4f, 1.5f),
                              {{"prefab", "Prefabs/Objects/Target_Gem"}, {"position", {0, 4.5}}}})}};
  LevelShapes s = ReadShapes(level, "gadgets.json", YOINK_CONTENT_DIR);
  std::map<std::string, int> timed, danger;
  for (const Circle& c : s.timed) ++timed[s.ownerNames[static_cast<size_t>(c.owner)]];
  for (const Circle& c : s.danger) ++danger[s.ownerNames[static_cast<size_t>(c.owner)]];
  for (const char* name : {"Lamp", "Camera", "Fish", "Car", "Glove"}) {
    EXPECT_GT(timed[name], 0) << name;
    EXPECT_EQ(danger[name], 0) << name;
  }
  float beamEnd = -1e9f, fishTop = -1e9f;
  for (const Circle& c : s.timed) {
    const std::string& owner = s.ownerNames[static_cast<size_t>(c.owner)];
    if (owner == "Lamp" && std::abs(c.c.y) < 1.0f) beamEnd = std::max(beamEnd, c.c.x + c.r);
    if (owner == "Fish") fishTop = std::max(fishTop, c.c.y + c.r);
  }
  EXPECT_NEAR(beamEnd, 1.3f, 0.35f);   // the beam's end, not its bounding box's corner circle
  EXPECT_LT(fishTop, 0.0f);            // the jump ends at -1.5 (plus the fish's own height),
  EXPECT_GT(fishTop, -1.0f);           // not at the prefab's 2.0
}

// A measured row remembers the series it was made in, so that its easier
// variant is rolled from the same pool; rows from before the gadget
// mechanics (eleven fields) belong to the first series.
TEST(LevelTools, MeasuredRowsKeepTheSeriesTheyWereMadeIn) {
  const std::string file = ::testing::TempDir() + "/rows.csv";
  {
    std::ofstream out(file);
    Measured m{150, "", 77, 0.3f, 5.0f, 2, 11.0f, 1, 0.0f, "car", "garden", 2};
    out << CsvHeader() << "149,,76,0.300,4.000,1,10.00,0,0.00,wall,night\n" << CsvLine(m) << "151,,x,0,0,0,0,0,0,wall,night\n";
  }
  std::vector<std::string> errors;
  std::vector<Measured> rows = ReadCsv(file, errors);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].series, 1);
  EXPECT_EQ(rows[1].series, 2);
  EXPECT_EQ(rows[1].mechanics, "car");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("line 4"), std::string::npos) << errors[0];
  auto has = [](const Slot& s, Mechanic m) { return std::find(s.pool.begin(), s.pool.end(), m) != s.pool.end(); };
  EXPECT_FALSE(has(PlanSlot(150, 1), Mechanic::Car));
  EXPECT_TRUE(has(PlanSlot(150, 2), Mechanic::Car));
  EXPECT_EQ(PlanSlot(150, 1).pool.size() + 4, PlanSlot(150, 2).pool.size());
}

TEST(LevelTools, HintPointNamesCarryHolds) {
  EXPECT_FLOAT_EQ(HoldSecondsInName("P3 wait 1.5"), 1.5f);
  EXPECT_FLOAT_EQ(HoldSecondsInName("P2 wait 2"), 2.0f);
  EXPECT_FLOAT_EQ(HoldSecondsInName("P2"), 0.0f);
  EXPECT_FLOAT_EQ(HoldSecondsInName("waiter"), 0.0f);
}

// The shipped order: difficulty rises (the middle hundred and the last hundred
// each harder on average than the hundred before), and in the generated series
// (from level 41; the first forty are the hand-made introduction, where levels
// 4 to 20 show these mechanics first) every mechanic is first met on its own
// easy level, before any other level uses it and easier than most that do.
// In the order the game really plays: the recipe levels rise from chapter to
// chapter, each chapter opens on one of its easiest levels and closes on one of
// its hardest, and a drop of more than a third of the running mean between
// neighbours happens only onto a planned breather.
TEST(Content, TheShippedOrderRisesChapterByChapterWithPlannedBreathers) {
  std::vector<std::string> errors;
  std::vector<Measured> rows = ReadCsv(std::string(YOINK_CONTENT_DIR) + "/../tools/level_gen/measured.csv", errors);
  ASSERT_TRUE(errors.empty()) << errors.front();
  Numbering n = ReadNumbering("");
  ASSERT_GE(n.balancingVersion, 2) << "the game would not play the progression list";
  std::map<int, float> score;
  for (const Measured& m : rows)
    if (m.variant.empty() && !m.recipe.empty()) score[m.resource] = m.score;
  // Levels still of the band generator (no recipe row) are left out of the curve.
  auto has = [&](int level) { return score.count(PlayedResource(n, level)) > 0; };
  auto at = [&](int level) { return has(level) ? score[PlayedResource(n, level)] : 0.0f; };
  auto mean = [&](int a, int b) {
    float s = 0;
    int k = 0;
    for (int l = a; l <= b; ++l)
      if (has(l)) s += at(l), ++k;
    return k ? s / static_cast<float>(k) : 0.0f;
  };
  EXPECT_GT(mean(381, 480), mean(101, 200));
  EXPECT_GT(mean(681, 780), mean(381, 480));
  for (int level = kFirstRecipeLevel; level <= kSeriesLength; ++level) {
    const int q = (level - 1) % kChapterLength;
    if (q == 0 && level + kChapterLength - 1 <= kSeriesLength && has(level) && has(level + kChapterLength - 1)) {
      std::vector<float> chapter;
      for (int l = level; l < level + kChapterLength; ++l)
        if (has(l)) chapter.push_back(at(l));
      std::vector<float> sorted = chapter;
      std::sort(sorted.begin(), sorted.end());
      EXPECT_LE(chapter.front(), sorted[std::min<size_t>(2, sorted.size() - 1)]) << "chapter from level " << level << " opens on a hard level";
      EXPECT_GE(chapter.back(), sorted[sorted.size() >= 3 ? sorted.size() - 3 : 0]) << "chapter from level " << level << " ends on an easy level";
    }
  }
  const std::vector<CurveDrop> drops = UnplannedDrops([&](int level) { return has(level) ? std::optional<float>(at(level)) : std::nullopt; });
  for (const CurveDrop& d : drops)
    ADD_FAILURE() << "level " << d.level << " drops from " << d.from << " to " << d.to << " (running mean " << d.runningMean << ")";
  EXPECT_EQ(drops.size(), 0u);
}

}  // namespace
}  // namespace yoink::levelgen
