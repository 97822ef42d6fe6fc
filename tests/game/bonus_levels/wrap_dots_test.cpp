// Wrap-dots: how the winding read off the arm colours the dots and shows the
// pencil (a table over windings, in the order a player would make them), and
// the drawing that never closes when the hand misses the first dot.

#include "engine/physics/colliders.h"
#include "engine/render/line_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/rope/rope_piece.h"
#include "game/bonus_levels/bonus_levels_components.h"
#include "game/bonus_levels/dot_number.h"
#include "game/bonus_levels/wrap_dots_level.h"
#include "tests/game/bonus_levels/special_play.h"
#include "tests/game/level_objects/level_rig.h"

namespace yoink {
namespace {

using level_test::LevelRig;
using level_test::Node;
using nlohmann::json;

const Color kGrey{0.5f, 0.5f, 0.5f, 1}, kGreen{0, 1, 0, 1}, kBlack{0, 0, 0, 1};

json DotNode(int n, float x) {
  return Node("Dot" + std::to_string(n), {x, 0}, {{{"type", "SpriteRenderer"}}},
              {Node("Number", {0, 0.5f}, {{{"type", "SpriteRenderer"}}, {{"type", "DotNumber"}, {"number", n}}}), Node("Peg")});
}

struct WrapRig {
  LevelRig rig;
  WrapDotsLevel* level = nullptr;
  GameObject* arm = nullptr;
  WrapRig() {
    RegisterBonusLevelComponents(rig.engine.Components());
    rig.Build({Node("Dots", {0, 0}, json::array(), {DotNode(1, -2), DotNode(2, 0), DotNode(3, 2)}),
               Node("target", {0, 3}, {{{"type", "BoxCollider"}, {"isTrigger", true}}}), Node("Other"), Node("Arm"),
               Node("Level", {0, 0}, {{{"type", "WrapDotsLevel"}, {"dotParent", "/Dots"}, {"targetPencil", "/target"}}})});
    rig.Run(0.05f);
    level = &rig.Get<WrapDotsLevel>("Level");
    arm = &rig.Obj("Arm");
    level->lvlRope = arm;  // a stand-in arm: its pieces are made by hand below
  }
  // Winds the stand-in arm on these objects (piece 0 leaves the root).
  void Wind(const std::vector<std::string>& on) {
    for (Transform* c : std::vector<Transform*>(arm->GetTransform().Children())) {
      c->SetParent(nullptr);  // off the arm now; gone at the end of the frame
      rig.engine.GetScene().Destroy(&c->Owner());
    }
    rig.Run(0.02f);
    std::vector<std::string> all = {""};
    all.insert(all.end(), on.begin(), on.end());
    for (const std::string& path : all) {
      GameObject* piece = rig.engine.GetScene().CreateObject("Piece", arm);
      auto* rp = piece->AddComponent<RopePiece>();
      if (!path.empty()) rp->Front().Attach(&rig.Obj(path));
    }
  }
  Color DotColor(int n) { return rig.Get<SpriteRenderer>("Dots/Dot" + std::to_string(n)).GetColor(); }
  Color NumberColor(int n) { return rig.Get<SpriteRenderer>("Dots/Dot" + std::to_string(n) + "/Number").GetColor(); }
  bool PencilOn() { return rig.Get<BoxCollider>("target").Enabled(); }
};

TEST(WrapDotsLevel, TheWindingColoursTheDotsAndShowsThePencilOnlyForTheWholeFigureInOrder) {
  struct Step {
    std::vector<std::string> wound;
    std::vector<Color> colours;  // dots 1..3 after reading
    bool pencil;
  };
  const std::vector<Step> steps = {
      {{}, {kGreen, kBlack, kBlack}, false},
      {{"Dots/Dot1/Peg", "Dots/Dot2/Peg"}, {kGrey, kGrey, kGreen}, false},
      {{"Dots/Dot2/Peg"}, {kGrey, kGrey, kGreen}, false},  // wrong first dot: the last good progress stays
      {{"Dots/Dot1/Peg", "Dots/Dot1/Peg", "Dots/Dot2/Peg"}, {kGrey, kGrey, kGreen}, false},  // many bends on one dot count once
      {{"Dots/Dot1/Peg", "Dots/Dot2/Peg", "Dots/Dot3/Peg"}, {kGrey, kGrey, kGrey}, true},
      {{"Dots/Dot1/Peg", "Dots/Dot2/Peg", "Dots/Dot3/Peg", "Other"}, {kGrey, kGrey, kGrey}, false},  // wound further: hidden
      {{"Dots/Dot1/Peg"}, {kGrey, kGreen, kBlack}, false},  // unwound back to dot 1
  };
  WrapRig w;
  for (size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE("step " + std::to_string(i));
    w.Wind(steps[i].wound);
    w.level->UpdateWrappedDotList();
    for (int d = 1; d <= 3; ++d) {
      EXPECT_EQ(w.DotColor(d), steps[i].colours[size_t(d - 1)]) << "dot " << d;
      EXPECT_EQ(w.NumberColor(d), steps[i].colours[size_t(d - 1)]) << "number " << d;
    }
    EXPECT_EQ(w.PencilOn(), steps[i].pencil);
  }
  w.rig.Run(0.6f);
  EXPECT_NEAR(w.rig.Obj("target").GetTransform().LocalScale().x, 0.0f, 1e-3f);
}

TEST(WrapDotsLevel, WithoutAPencilTheWindingIsNeverRead) {
  WrapRig w;
  w.level->targetPencil = {};
  w.Wind({"Dots/Dot1/Peg"});
  w.level->UpdateWrappedDotList();
  EXPECT_EQ(w.DotColor(1), kGreen);
}

// On a shipped level: the hand takes the pencil and walks back drawing; if it
// never comes within reach of the first dot the drawing just goes on.
TEST(WrapDotsLevel, ADrawingThatNeverReachesTheFirstDotKeepsGrowingAndNeverFinishes) {
  special_test::SpecialPlay play("BonusLevels/WrapDots/lv1");
  auto* level = play.Find<WrapDotsLevel>();
  ASSERT_NE(level, nullptr);
  level->firstDotReach = 0.0f;  // nothing is that close
  play.FollowHint();
  ASSERT_TRUE(play.Until([&] { return level->canDrawLine; }, 3.0f));
  EXPECT_EQ(play.Hand()->sprMe->GetSprite(), level->pencilHand);
  play.Frames(0.5f);
  const size_t early = level->points.size();
  play.Frames(1.0f);
  EXPECT_GT(level->points.size(), early);
  EXPECT_EQ(level->currentTrail->PositionCount(), static_cast<int>(level->points.size()));
  EXPECT_FALSE(level->Drawn());
  EXPECT_TRUE(level->model->Object().ActiveSelf());
}

// On a shipped level, with the real arm and its manager: the dots only ever wear
// the level's own progress colours. A dot wound out of turn keeps its colour
// (no highlight that reads as "accepted"), and the walk back with the pencil,
// which takes the arm's pieces away one by one, leaves them as they were.
TEST(WrapDotsLevel, DotsWearOnlyProgressColoursWhileWoundOutOfTurnAndOnTheWayBack) {
  auto offColours = [](WrapDotsLevel& level) {
    std::string off;
    for (size_t i = 0; i < level.dotList.size(); ++i) {
      const Color c = level.dotList[i]->GetComponent<SpriteRenderer>()->GetColor();
      if (c != kGrey && c != kGreen && c != kBlack)
        off += " dot " + std::to_string(i + 1) + " (" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
    }
    return off;
  };
  {
    SCOPED_TRACE("dot 3 wound first");
    special_test::SpecialPlay play("BonusLevels/WrapDots/lv1");
    auto* level = play.Find<WrapDotsLevel>();
    ASSERT_NE(level, nullptr);
    const glm::vec3 dot3 = level->dotList[2]->GetTransform().Position();
    play.PressOnHand();
    play.MoveTo(dot3 + glm::vec3(0.6f, 0.9f, 0));
    play.MoveTo(dot3 + glm::vec3(-1.0f, 0.9f, 0));
    play.CatchUp();
    play.Frames(0.5f);
    const std::vector<GameObject*> wound = level->WoundObjects();
    ASSERT_FALSE(wound.empty()) << "the arm should be wound on dot 3";
    EXPECT_EQ(wound[0]->Parent(), level->dotList[2].Get());
    EXPECT_EQ(offColours(*level), "");
    EXPECT_EQ(level->dotList[0]->GetComponent<SpriteRenderer>()->GetColor(), kGreen);
    EXPECT_EQ(level->dotList[2]->GetComponent<SpriteRenderer>()->GetColor(), kBlack);
    play.Release();
  }
  {
    SCOPED_TRACE("the whole figure, then the walk back");
    special_test::SpecialPlay play("BonusLevels/WrapDots/lv1");
    auto* level = play.Find<WrapDotsLevel>();
    ASSERT_NE(level, nullptr);
    play.FollowHint();
    std::string firstOff;
    ASSERT_TRUE(play.Until([&] {
      if (firstOff.empty()) firstOff = offColours(*level);
      return level->Drawn();
    }, 8.0f));
    EXPECT_EQ(firstOff, "");
  }
}

}  // namespace
}  // namespace yoink
