// The shipped levels 1-20: the bot wins each one by its hint path, a straight
// pull at the target does not (the level's idea is really needed), and every
// level's ending plays its characters' clips and pictures.
//
// Set YOINK_LEVEL_SHOTS to a folder to get each level's start, drag and win
// pictures there while the bot plays.

#include "engine/anim/skeleton_animation.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/resources/resources.h"
#include "engine/scenario/game_host.h"
#include "game/bot/lone_level_host.h"
#include "game/audio/level_sound.h"
#include "game/bot/bot.h"
#include "game/flow/game_controller.h"
#include "game/flow/level_content.h"
#include "game/game_components.h"
#include "game/hand/drag_hand.h"
#include "game/hand/hand_components.h"
#include "game/hand/hand_hint.h"
#include "game/ui/ui_controller.h"
#include "tests/helpers/temp_folder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace yoink {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kLevels = 20;

std::string LevelFile(int n) { return std::string(YOINK_CONTENT_DIR) + "/Level/lv" + std::to_string(n) + ".json"; }

json ReadLevel(int n) {
  std::ifstream in(LevelFile(n));
  return json::parse(in);
}

TEST(Levels, TheBotWinsEveryLevelByItsHintPath) {
  BotOptions o;
  if (const char* dir = std::getenv("YOINK_LEVEL_SHOTS")) {
    o.screenshotDir = dir;
    fs::create_directories(dir);
  }
  for (int n = 1; n <= kLevels; ++n) {
    BotLevel level;
    level.name = "lv" + std::to_string(n);
    level.resourcePath = "Level/lv" + std::to_string(n);
    BotResult r = PlayLevel(level, o);
    EXPECT_TRUE(r.won) << BotLine(r);
  }
}

// A straight pull from the hand's start to the target, as a first-time player
// would try it, loses on every level from the first trap on: the post, the
// detour or the switch the level is built around is really needed. The door
// (11) and the flickering laser (12) are about when, not where: a quick straight
// pull is their answer.
TEST(Levels, AStraightPullAtTheTargetLosesOnceTrapsAppear) {
  const test::TempFolder folder("yoink-levels-straight");
  const fs::path& dir = folder.Path();
  for (int n = 5; n <= kLevels; ++n) {
    if (n == 11 || n == 12) continue;
    json level = ReadLevel(n);
    for (json& child : level["children"]) {
      if (child.value("name", "") != "Hint") continue;
      json& points = child["children"];
      json straight = json::array({points.front(), points.back()});
      points = straight;
    }
    const std::string file = (dir / ("lv" + std::to_string(n) + ".json")).string();
    std::ofstream(file) << level.dump();
    BotLevel straight;
    straight.name = "lv" + std::to_string(n) + " straight";
    straight.file = file;
    BotResult r = PlayLevel(straight, BotOptions{});
    EXPECT_FALSE(r.won) << BotLine(r);
  }
}

// One level loaded alone, as the bot does, to stage its endings by hand.
class LevelStage {
 public:
  explicit LevelStage(int n) {
    profile_ = test::UniqueTempPath("yoink-level-stage-lv" + std::to_string(n));
    fs::create_directories(profile_);
    BootSettings s;
    s.profileDir = profile_.string();
    s.withRenderer = false;
    host_ = BootLoneLevelHost(s);
    root = E().GetResources().Instantiate("Level/lv" + std::to_string(n));
    content = root->GetComponent<LevelContent>();
    Run(0.3f);
  }
  ~LevelStage() {
    host_.reset();
    std::error_code ec;
    fs::remove_all(profile_, ec);
  }
  Engine& E() { return *host_->GetEngine(); }
  void Run(float seconds) {
    for (float t = 0; t < seconds; t += 1.0f / 60) E().Step(1.0f / 60);
  }

  GameObject* root = nullptr;
  LevelContent* content = nullptr;

 private:
  fs::path profile_;
  std::unique_ptr<SceneHost> host_;
};

TEST(Levels, EachLevelIsARootWithItsHintItsSoundAndNoScreens) {
  for (int n = 1; n <= kLevels; ++n) {
    SCOPED_TRACE("lv" + std::to_string(n));
    LevelStage stage(n);
    ASSERT_NE(stage.content, nullptr);
    EXPECT_EQ(stage.root->Name(), "lv" + std::to_string(n));
    EXPECT_TRUE(stage.content->ObjHint);
    EXPECT_TRUE(stage.content->levelSound);
    EXPECT_TRUE(stage.content->nv1);
    // Levels 1 and 2 show how to drag.
    EXPECT_EQ(static_cast<bool>(stage.content->Tutorial), n <= 2);
    EXPECT_EQ(stage.root->GetComponentInChildren<UIController>(true), nullptr);
    EXPECT_EQ(stage.root->GetComponentInChildren<GameController>(true), nullptr);
    EXPECT_NE(stage.root->GetComponentInChildren<DragHand>(true), nullptr);
  }
}

// The endings: the characters play clips their data really has, and the
// pictures the level fades in for the outcome end fully shown.
TEST(Levels, EveryLevelStagesItsWinAndItsLoss) {
  for (bool won : {true, false}) {
    for (int n = 1; n <= kLevels; ++n) {
      SCOPED_TRACE("lv" + std::to_string(n) + (won ? " win" : " loss"));
      LevelStage stage(n);
      LevelContent& lc = *stage.content;
      bool called = false;
      if (won) lc.Win([&called] { called = true; });
      else lc.Lose([&called] { called = true; });
      stage.Run(1.2f);
      EXPECT_TRUE(called);
      const std::string& want = won ? lc.nameAnim1win : (lc.modelClose ? lc.nameAnim1Close2 : lc.nameAnim1Close);
      ASSERT_TRUE(lc.nv1);
      EXPECT_FALSE(want.empty());
      EXPECT_EQ(lc.nv1->AnimationName(), want);
      for (const Ref<SpriteRenderer>& s : won ? lc.ShowWin : lc.ShowOver) {
        ASSERT_TRUE(s);
        EXPECT_FLOAT_EQ(s->color.a, 1.0f) << s->Object().Name();
      }
      for (const Ref<SkeletonAnimation>& s : won ? lc.skeShowWin : lc.skeShowOver) {
        ASSERT_TRUE(s);
        EXPECT_FLOAT_EQ(s->alpha, 1.0f) << s->Object().Name();
      }
    }
  }
}

}  // namespace
}  // namespace yoink
