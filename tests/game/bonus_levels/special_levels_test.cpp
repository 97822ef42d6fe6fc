// The shipped bonus levels (mazes, wrap-dots, the flame level) are won by
// following their hint paths, and each wrap-dots level really draws its
// picture on the way. With YOINK_SPECIAL_SHOTS set to a folder, the bonus
// levels' start and end are written there as pictures.

#include "engine/render/sprite_renderer.h"
#include "game/bonus_levels/snap_dots_level.h"
#include "game/bonus_levels/wrap_dots_level.h"
#include "game/bot/bot.h"
#include "game/dark_mode/dark_mode_controller.h"
#include "tests/game/bonus_levels/special_play.h"

namespace yoink {
namespace {

using special_test::SpecialPlay;

struct BonusCase {
  std::string path;
  bool wrapDots;
};

std::vector<BonusCase> BonusLevels() {
  std::vector<BonusCase> all;
  for (int n = 1; n <= 3; ++n) all.push_back({"BonusLevels/Maze/lv" + std::to_string(n), false});
  for (int n = 1; n <= 6; ++n) all.push_back({"BonusLevels/WrapDots/lv" + std::to_string(n), true});
  all.push_back({"BonusLevels/Flame/lv1", false});
  return all;
}

TEST(BonusLevelContent, TheBotWinsEveryBonusAndTheFlameLevelByItsHintPath) {
  for (const BonusCase& c : BonusLevels()) {
    BotResult r = PlayLevel(LevelFromResource(c.path), BotOptions{});
    EXPECT_TRUE(r.won) << BotLine(r);
  }
}

TEST(BonusLevelContent, WrapDotsLevelsDrawTheirPictureOnTheWayBack) {
  for (const BonusCase& c : BonusLevels()) {
    SCOPED_TRACE(c.path);
    SpecialPlay play(c.path);
    play.Shot("start");
    play.FollowHint();
    DragHand* hand = play.Hand();
    ASSERT_NE(hand, nullptr);
    EXPECT_TRUE(play.Until([&] { return hand->Outcome() != DragHand::HandOutcome::None; }, 40.0f));
    EXPECT_EQ(hand->Outcome(), DragHand::HandOutcome::Won);
    if (c.wrapDots) {
      auto* dots = play.Find<WrapDotsLevel>();
      ASSERT_NE(dots, nullptr);
      EXPECT_TRUE(dots->Drawn()) << "the hand never came back over the first dot";
      EXPECT_FALSE(dots->model->Object().ActiveSelf());
    }
    play.Frames(1.0f);
    play.Shot("end");
  }
}

}  // namespace
}  // namespace yoink

namespace yoink {
namespace {

// The levels built round the gadgets: each is won by its hint path (timed ones
// included: the bot's pace crosses in the dark, behind the car, under the smoke).
TEST(GadgetLevelContent, TheBotWinsEveryGadgetLevelByItsHintPath) {
  for (int n = 21; n <= 30; ++n) {
    const std::string path = "Level/lv" + std::to_string(n);
    BotResult r = PlayLevel(LevelFromResource(path), BotOptions{});
    EXPECT_TRUE(r.won) << BotLine(r);
  }
}

// Their start, drag and win pictures: `level_gen shots --levels 21-30 --out DIR`.

}  // namespace
}  // namespace yoink

namespace yoink {
namespace {

// The snap-dots bonus levels are won by touching the dots in order and then
// the first one again; the figure keeps every line but the one from the arm's
// root, and the filled picture ends at its full size.
TEST(SnapDotsLevelContent, TouchingTheDotsInOrderAndClosingTheFigureWins) {
  for (int n = 1; n <= 3; ++n) {
    SCOPED_TRACE("lv" + std::to_string(n));
    SpecialPlay play("BonusLevels/SnapDots/lv" + std::to_string(n));
    play.Shot("start");
    auto* level = play.Find<SnapDotsLevel>();
    ASSERT_NE(level, nullptr);
    std::vector<glm::vec3> dots;
    for (const Ref<Dot>& d : level->dotsList) dots.push_back(d->GetTransform().Position());
    play.PressOnHand();
    for (const glm::vec3& p : dots) play.MoveTo(p);
    play.MoveTo(dots[0]);
    play.CatchUp();
    EXPECT_TRUE(play.Until([&] { return level->Finished(); }, 0.5f * dots.size() + 4.0f));
    play.Release();
    int lines = 0, shown = 0;
    for (const Ref<Dot>& d : level->dotsList)
      for (Transform* c : d->GetTransform().Children())
        if (c->Owner().Name() == "Line") {
          ++lines;
          shown += c->Owner().ActiveSelf();
        }
    EXPECT_EQ(lines, static_cast<int>(dots.size()) + 1);
    EXPECT_EQ(shown, static_cast<int>(dots.size()));
    EXPECT_NEAR(level->modelFilled->GetTransform().LocalScale().x, level->modelFilledSize.x, 1e-3f);
    play.Frames(0.5f);
    play.Shot("end");
  }
}

}  // namespace
}  // namespace yoink

namespace yoink {
namespace {

// A gadget level in the dark: the cover over the scenery, the hand, its arm
// and the target lit by their halos (a level without offWin gets its halo on
// its object named "target").
TEST(DarkLevelContent, ADarkenedLevelShowsOnlyTheHandTheArmAndTheTargetLit) {
  SpecialPlay play("Level/lv30", "dark_lv30");
  GameObject* dark = play.E().GetResources().Instantiate("DarkLevels/DarkMode");
  auto* controller = dark->GetComponent<DarkModeController>();
  controller->ActivateDarkModeOnLevel();
  play.Frames(1.2f);
  EXPECT_FLOAT_EQ(controller->fadeScreen->GetColor().a, 1.0f);
  ASSERT_TRUE(controller->targetHalo);
  EXPECT_EQ(controller->targetHalo->Parent()->Name(), "target");
  EXPECT_EQ(controller->handHalo->Parent()->Name(), "Hand");
  play.Shot("start");
  play.TapFirst();
  play.FollowHint();
  play.Until([&] { return play.Hand()->Outcome() != DragHand::HandOutcome::None; }, 40.0f);
  EXPECT_EQ(play.Hand()->Outcome(), DragHand::HandOutcome::Won);
  play.Shot("end");
}

}  // namespace
}  // namespace yoink
