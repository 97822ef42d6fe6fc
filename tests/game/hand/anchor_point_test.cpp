// The anchor point on a shipped level: it freezes the level while it waits,
// a press on empty space does nothing, a drop outside the game area leaves it
// waiting, a drop inside places it at half size and frees the hand, and once
// placed the arm winds round it like a post.

#include "engine/physics/rigidbody.h"
#include "engine/rope/rope.h"
#include "engine/rope/rope_piece.h"
#include "game/flow/level_content.h"
#include "game/hand/anchor_point.h"
#include "tests/game/bonus_levels/special_play.h"

namespace yoink {
namespace {

using special_test::SpecialPlay;

struct AnchorOnLevel {
  SpecialPlay play{"Level/lv21", "anchor"};
  AnchorPoint* anchor = nullptr;
  AnchorOnLevel() {
    // Where the HUD's anchor button shows it: near the top of the view.
    GameObject* obj = play.E().GetResources().Instantiate("Prefabs/Gadgets/AnchorPoint");
    obj->GetTransform().SetPosition({3.6f, 7.4f, 0});
    anchor = obj->GetComponent<AnchorPoint>();
    anchor->Init();
    play.Frames(0.1f);
  }
  LevelContent& Level() { return *play.Find<LevelContent>(); }
  glm::vec3 At() { return anchor->GetTransform().Position(); }
  void DragTo(glm::vec3 from, glm::vec3 to) {
    play.Press(from);
    play.MoveTo(to, 8.0f);
    play.Frames(0.4f);  // the anchor catches up with the finger
    play.Release();
    play.Frames(0.1f);
  }
};

TEST(AnchorPoint, WaitsWithTheLevelFrozenAndIgnoresPressesOnEmptySpace) {
  AnchorOnLevel a;
  EXPECT_TRUE(a.Level().BlockLv);
  EXPECT_NE(a.play.E().GetScene().FindWithTag("GameArea"), nullptr);  // the level had none: one was placed
  a.play.Press({-4.0f, 7.0f, 0});  // nothing there
  a.play.MoveTo({-4.0f, 5.0f, 0});
  EXPECT_FALSE(a.anchor->isDragActive);
  a.play.Release();
  EXPECT_NEAR(a.At().x, 3.6f, 0.05f);
}

TEST(AnchorPoint, ADropOutsideTheGameAreaWaitsAndADropInsidePlacesItAndFreesTheHand) {
  AnchorOnLevel a;
  a.DragTo(a.At(), {-2.0f, 3.0f, 0});  // the upper half: not the game area
  EXPECT_FALSE(a.anchor->isPlaced);
  EXPECT_FALSE(a.anchor->isDragActive);
  EXPECT_TRUE(a.Level().BlockLv);
  EXPECT_NEAR(a.At().x, -2.0f, 0.3f);
  EXPECT_NEAR(a.anchor->GetTransform().LocalScale().x, 0.6f, 0.02f);  // shrunk when picked up
  a.DragTo(a.At(), {2.9f, -2.8f, 0});
  EXPECT_TRUE(a.anchor->isPlaced);
  EXPECT_FALSE(a.Level().BlockLv);
  EXPECT_FALSE(a.play.Hand()->Block);
  EXPECT_FLOAT_EQ(a.anchor->GetTransform().LocalScale().x, 0.5f);
  EXPECT_EQ(a.At().z, 0.0f);
  // Placed for good: a later press does not pick it up.
  const glm::vec3 placed = a.At();
  a.play.Press(placed);
  a.play.MoveTo(placed + glm::vec3(-2, 0, 0));
  a.play.Release();
  EXPECT_NEAR(glm::length(a.At() - placed), 0.0f, 0.05f);
}

TEST(AnchorPoint, DroppedAcrossTheArmItGoesBackAndIsPlacedOnceClearOfIt) {
  SpecialPlay play{"Level/lv21", "anchor-across"};
  // The arm out straight first, from its root up to the hand.
  play.PressOnHand();
  play.MoveTo({2.5f, -3.0f, 0});
  play.CatchUp();
  play.Release();
  Rope* rope = play.Find<Rope>();
  ASSERT_NE(rope, nullptr);
  ASSERT_EQ(rope->PieceCount(), 1u);
  const glm::vec3 across = (rope->Points().front() + rope->Points().back()) * 0.5f;

  GameObject* obj = play.E().GetResources().Instantiate("Prefabs/Gadgets/AnchorPoint");
  obj->GetTransform().SetPosition({3.6f, 7.4f, 0});
  auto* anchor = obj->GetComponent<AnchorPoint>();
  anchor->Init();
  play.Frames(0.1f);
  auto dragTo = [&](glm::vec3 to) {
    play.Press(anchor->GetTransform().Position());
    play.MoveTo(to, 8.0f);
    play.Frames(0.4f);
    play.Release();
    play.Frames(0.5f);
  };
  dragTo({across.x, across.y, 0});
  EXPECT_FALSE(anchor->isPlaced) << "a post dropped on the arm is refused";
  EXPECT_TRUE(play.Find<LevelContent>()->BlockLv);
  EXPECT_NEAR(anchor->GetTransform().Position().x, 3.6f, 0.1f) << "it went back to where it was picked up";
  EXPECT_NEAR(anchor->GetTransform().Position().y, 7.4f, 0.1f);
  EXPECT_EQ(rope->PieceCount(), 1u) << "the arm is untouched";

  dragTo({-2.5f, -3.0f, 0});  // clear of the arm
  EXPECT_TRUE(anchor->isPlaced);
  EXPECT_FALSE(play.Find<LevelContent>()->BlockLv);
}

TEST(AnchorPoint, OncePlacedTheArmWindsRoundIt) {
  AnchorOnLevel a;
  a.DragTo(a.At(), {-2.0f, -3.0f, 0});
  ASSERT_TRUE(a.anchor->isPlaced);
  a.play.Frames(1.0f);
  // Round the anchor's left side and back over it to the right.
  a.play.PressOnHand();
  for (glm::vec3 p : {glm::vec3(-1.0f, -5.5f, 0), glm::vec3(-3.6f, -4.0f, 0), glm::vec3(-3.4f, -1.6f, 0), glm::vec3(-0.4f, -1.4f, 0)})
    a.play.MoveTo(p);
  a.play.CatchUp();
  Rope* rope = a.play.Find<Rope>();
  ASSERT_NE(rope, nullptr);
  bool wound = false;
  for (size_t i = 1; i < rope->PieceCount(); ++i)
    if (RopePiece* p = rope->Piece(i); p && p->Front().WoundOn() && p->Front().WoundOn()->Parent() == &a.anchor->Object()) wound = true;
  EXPECT_TRUE(wound);
  a.play.Release();
}

}  // namespace
}  // namespace yoink
