// The layout rules, the thought measure, the near-duplicate test by idea and the
// hint dragged from both starts, on small levels built in place.

#include "tools/level_gen/layout_checks.h"
#include "tools/level_gen/level_pictures.h"
#include "tools/level_gen/level_shapes.h"
#include "tools/level_gen/similarity.h"
#include "tools/level_gen/thought.h"
#include "tools/level_gen/validator.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace yoink::levelgen {
namespace {

using nlohmann::json;

json Level(json children) { return {{"name", "lvTest"}, {"children", std::move(children)}}; }
json At(const std::string& prefab, const std::string& name, float x, float y) {
  return {{"prefab", prefab}, {"name", name}, {"position", {x, y}}};
}
json SpriteAt(const std::string& name, const std::string& sprite, float x, float y) {
  return {{"name", name}, {"position", {x, y}}, {"components", json::array({{{"type", "SpriteRenderer"}, {"sprite", sprite}}})}};
}
json Button(float x, float y) {
  json b = SpriteAt("Button1", "Sprites/Levels/button_up", x, y);
  b["components"].push_back({{"type", "TrapGameEffect"}, {"trap", "ACTIVE"}, {"objectOff", json::array()}});
  return b;
}

std::vector<std::string> Rules(const json& level) {
  std::vector<std::string> out;
  for (const LayoutFault& f : LayoutFaults(ReadPictures(level, "lvTest", YOINK_CONTENT_DIR))) out.push_back(f.rule + ": " + f.detail);
  return out;
}

bool Has(const std::vector<std::string>& v, const std::string& part) {
  return std::any_of(v.begin(), v.end(), [&](const std::string& s) { return s.find(part) != std::string::npos; });
}

TEST(LevelTools, LayoutRulesSeeOverlapsTheHudAndTheTitle) {
  struct Case {
    const char* what;
    json children;
    const char* fault;  // part of the expected fault, "" for none
  } cases[] = {
      {"a post on a button", json::array({At("Prefabs/Objects/Post", "Post1", 1, 0), Button(1.1f, 0.1f)}), "post Post1 is drawn over button"},
      {"a post clear of a button", json::array({At("Prefabs/Objects/Post", "Post1", -2, 0), Button(2, 0)}), ""},
      {"the prize on a door housing", json::array({At("Prefabs/Objects/Trap_Door", "Door1", 0, 0), At("Prefabs/Objects/Target_Gem", "target", 0, 3)}), "door housing"},
      {"the prize standing on its table", json::array({SpriteAt("Table", "Sprites/Levels/table", 0, 3.35f), At("Prefabs/Objects/Target_Gem", "target", 0, 4)}), ""},
      {"a wish bubble under the bonus bar", json::array({SpriteAt("Bubble", "Sprites/Levels/bubble", 0, 7.0f)}), "under the HUD's BonusBar"},
      {"a wish bubble in the open", json::array({SpriteAt("Bubble", "Sprites/Levels/bubble", 2.5f, 4.0f)}), ""},
      {"a prop on the title", json::array({SpriteAt("Prop1", "Sprites/Levels/shelf", 0, 8.4f)}), "title: prop Prop1 lies under the HUD's LevelName"},
      {"a prop in a bottom corner", json::array({SpriteAt("Prop1", "Sprites/Levels/jar", 4.4f, -8.4f)}), ""},
  };
  for (const Case& c : cases) {
    std::vector<std::string> faults = Rules(Level(c.children));
    if (std::string(c.fault).empty()) EXPECT_TRUE(faults.empty()) << c.what << ": " << (faults.empty() ? "" : faults[0]);
    else EXPECT_TRUE(Has(faults, c.fault)) << c.what;
  }
}

TEST(LevelTools, TheHudBarsFollowTheScreenShape) {
  // On a tall phone the canvas matches width: the hint button is lifted and nearer the middle.
  auto box = [](float aspect, const std::string& w) {
    for (const HudBox& b : HudBoxes(aspect))
      if (b.widget == w) return b;
    return HudBox{};
  };
  EXPECT_NEAR(box(0.5625f, "BtnHint").hi.y, -9.6f + 2.4f, 0.01f);
  EXPECT_GT(box(0.46f, "BtnHint").hi.y, box(0.5625f, "BtnHint").hi.y);
  EXPECT_GT(box(0.46f, "BtnHint").lo.x, box(0.5625f, "BtnHint").lo.x);
  EXPECT_LT(box(0.75f, "BtnBack").lo.x, box(0.5625f, "BtnBack").lo.x);
}

TEST(LevelTools, ThoughtCountsPostsWoundHoldsAndOrderAndSeesLoops) {
  json level = Level(json::array({At("Prefabs/Objects/Post", "Post1", 0, 0), At("Prefabs/Objects/Post", "Post2", 3, 3),
                                  Button(-3, -3), At("Prefabs/Objects/Target_Gem", "target", 0, 5)}));
  LevelShapes s = ReadShapes(level, "lvTest", YOINK_CONTENT_DIR);
  s.hand = {0, -6.5f};
  // Round Post1 on its right and on to the target: one post, no order step.
  Thought once = MeasureThought(s, {{{0, -6}, 0}, {{1.2f, -0.5f}, 0}, {{1.0f, 1.0f}, 0}, {{0, 5}, 0}});
  EXPECT_EQ(once.postsWound, 1);
  EXPECT_TRUE(once.loops.empty());
  // By the button first, with a hold: an order step and a hold count on top.
  Thought more = MeasureThought(s, {{{-3, -3}, 1.2f}, {{1.2f, -0.5f}, 0}, {{1.0f, 1.0f}, 0}, {{0, 5}, 0}}, {0.4f});
  EXPECT_EQ(more.orderSteps, 1);
  EXPECT_EQ(more.holds, 1);
  EXPECT_GT(more.score, once.score);
  // All the way round Post1 before going on: a loop, reported by name.
  Thought loop = MeasureThought(s, {{{1.2f, -1.2f}, 0}, {{1.2f, 1.2f}, 0}, {{-1.2f, 1.2f}, 0}, {{-1.2f, -1.2f}, 0},
                                    {{1.3f, -1.3f}, 0}, {{1.3f, 1.3f}, 0}, {{0, 5}, 0}});
  ASSERT_EQ(loop.loops.size(), 1u);
  EXPECT_EQ(loop.loops[0], "Post1");
}

TEST(LevelTools, NearDuplicatesAreFoundByIdeaAsWellAsByPlace) {
  auto sig = [](float dx, const std::string& recipe, bool extra) {
    LevelSignature s;
    s.name = "lv" + std::to_string(static_cast<int>(dx * 10)) + recipe + (extra ? "x" : "");
    // Moved 1 unit or more: no piece is matched by place.
    s.pieces = {{"Post", {1 + dx, 0}}, {"Trap_Spikes", {-1 + dx, 1}}, {"target", {0, 4}}};
    if (extra) s.pieces.push_back({"Bomb", {3, -2}});
    for (int i = 0; i < 16; ++i) s.route.push_back({dx * 0.5f, -6 + 10.0f * static_cast<float>(i) / 15});
    s.recipe = recipe;
    return s;
  };
  // Moved 1.5 units: too far for the place test, the same idea all the same.
  EXPECT_EQ(NearDuplicate(sig(0, "", false), sig(1.5f, "", false)), "same pieces");
  EXPECT_EQ(NearDuplicate(sig(0, "", false), sig(0.1f, "", false)), "position");
  // With one more piece the pieces differ; the recipe still ties them.
  EXPECT_EQ(NearDuplicate(sig(0, "a", false), sig(1.0f, "a", true)), "same recipe");
  EXPECT_EQ(NearDuplicate(sig(0, "a", false), sig(1.0f, "b", true)), "");
}

// A level whose hint goes out of its way over a row of timed spikes (first up
// 0.8 s after the level is built, then turning every `loopTime`) before it
// reaches the prize straight above the hand.
json TimedSpikesLevel(float delay, float loopTime) {
  json spikes = At("Prefabs/Objects/Trap_TimedSpikes", "TimedSpikes", -2.8f, -2.5f);
  spikes["overrides"] = {{"", {{"TrapConTraiDongMo", {{"delay", delay}, {"loopTime", loopTime}}}}}};
  json target = {{"name", "target"}, {"position", {0.0f, 3.0f}},
                 {"components", json::array({{{"type", "SpriteRenderer"}, {"sprite", "Sprites/Levels/cookie"}},
                                             {{"type", "SphereCollider"}, {"isTrigger", true}, {"radius", 0.6f}}})}};
  json hand = At("Prefabs/Hand/Hand", "HandRig", 0, -6.5f);
  hand["overrides"] = {{"Hand", {{"DragHand", {{"Lvme", "/"}, {"target", "/target"}}}}}};
  json hint = {{"name", "Hint"}, {"active", false},
               {"components", json::array({{{"type", "LineRenderer"}}, {{"type", "handHint"}, {"CheckHint", true}}})},
               {"children", json::array({{{"name", "P0"}, {"position", {0.0f, -6.0f}}},
                                         {{"name", "P1"}, {"position", {-2.8f, -2.5f}}},
                                         {{"name", "P2"}, {"position", {0.0f, 3.0f}}}})}};
  json level = Level(json::array({spikes, target, hand, hint}));
  level["name"] = "lv1";
  level["components"] = json::array({{{"type", "LevelContent"}, {"ObjHint", "/Hint"}}});
  return level;
}

// A content folder that is the game's own but for its level 1; removed afterwards.
struct FixtureContent {
  std::filesystem::path dir;
  explicit FixtureContent(const json& lv1) {
    namespace fs = std::filesystem;
    dir = fs::temp_directory_path() / ("yoink-hint-starts-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "Level");
    for (const auto& e : fs::directory_iterator(YOINK_CONTENT_DIR))
      if (e.path().filename() != "Level") fs::create_directory_symlink(e.path(), dir / e.path().filename());
    std::ofstream(dir / "Level" / "lv1.json") << lv1.dump(1);
  }
  ~FixtureContent() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

TEST(LevelTools, AHintMustWinDraggedTheMomentTheLevelOpensAsWellAsAfterTheBotsWait) {
  struct Case {
    const char* what;
    float delay, loopTime;
    const char* rule;  // the fault the validator reports, "" for none
  } cases[] = {
      // Up from 0.8 to 2.2 s: a drag begun the moment the level opens meets the
      // spikes up; the bot, which taps and waits 1.5 s first, passes them down.
      {"spikes up early, down when the bot passes", 0.8f, 1.4f, "hint-at-once"},
      // A longer first safe phase: both drags pass the spikes down.
      {"spikes first up after 3.5 s", 3.5f, 1.4f, ""},
  };
  for (const Case& c : cases) {
    FixtureContent content(TimedSpikesLevel(c.delay, c.loopTime));
    ValidateOptions o;
    o.contentDir = content.dir.string();
    o.firstLevel = o.lastLevel = 1;
    o.similarity = false;
    o.variety = false;
    ValidateReport r = Validate(o, nullptr);
    std::string all;
    for (const std::string& e : r.errors) all += e + "\n";
    EXPECT_EQ(r.played, 1) << c.what << "\n" << all;
    EXPECT_EQ(r.faultsByRule.count("hint"), 0u) << c.what << ": the bot's own start must win\n" << all;
    if (std::string(c.rule).empty()) {
      EXPECT_EQ(r.faultsByRule.count("hint-at-once"), 0u) << c.what << "\n" << all;
    } else {
      EXPECT_EQ(r.faultsByRule["hint-at-once"], 1) << c.what << "\n" << all;
      EXPECT_TRUE(Has(r.errors, "Level/lv1: the hint path wins only after the bot's wait")) << c.what << "\n" << all;
    }
  }
}

}  // namespace
}  // namespace yoink::levelgen
