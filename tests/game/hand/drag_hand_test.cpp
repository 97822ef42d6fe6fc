// The hand on real fixture levels: dragging, letting go, grabbing the target and
// walking back, losing on traps, the arm's colours and the target label.

#include "engine/physics/colliders.h"
#include "engine/render/arm_mesh_renderer.h"
#include "engine/render/line_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/rope/rope.h"
#include "game/ui/ui_controller.h"
#include "tests/game/bonus_levels/special_play.h"
#include "tests/game/hand/hand_fixture.h"

namespace yoink {
namespace {

using Outcome = DragHand::HandOutcome;

// The straight road to the target of HandBasic, clear of the post and the spikes.
const glm::vec2 kTarget{0, 4};

TEST_F(HandLevel, ReleasedAwayTheHandStaysAndTheNextPressDragsOnWithItsOffset) {
  Load("HandBasic");
  GameObject* tutorial = Find("TutorialHand");
  EXPECT_TRUE(tutorial->ActiveSelf()) << "shown 0.1 s in";

  PressOnHand();
  EXPECT_FALSE(tutorial->ActiveSelf()) << "hidden while the player drags";
  DragTo({1, -3});
  Settle();
  Release();
  EXPECT_TRUE(tutorial->ActiveSelf());
  Wait(1.0f);
  EXPECT_LT(glm::length(HandPos() - glm::vec2(1, -3)), 0.05f);
  EXPECT_TRUE(hand_->CheckTarget);
  EXPECT_GE(hand_->hand->PieceCount(), 1u);
  EXPECT_EQ(hand_->Outcome(), Outcome::None);

  // Press a unit to the right of the hand: it keeps that offset from the finger.
  Press({2, -3});
  DragTo({2, -1});
  Settle();
  EXPECT_LT(glm::length(HandPos() - glm::vec2(1, -1)), 0.05f);
  Release();
}

TEST_F(HandLevel, ReleasedOverTheTargetItGrabsWalksBackAndWinsASecondAfterArriving) {
  Load("HandBasic");
  const glm::vec2 start = HandPos();
  GameObject* target = Find("target");
  DragThrough({kTarget});
  ASSERT_TRUE(WaitFor([&] { return hand_->Grabbing(); }, 0.2f));
  const double grabbed = E().GetTime().time;

  Wait(0.3f);
  glm::vec2 grip(hand_->posBoc->GetTransform().Position());
  EXPECT_LT(glm::length(glm::vec2(target->GetTransform().Position()) - grip), 0.05f) << "in the palm after 0.3 s";
  EXPECT_EQ(target->GetTransform().Parent(), &hand_->GetTransform());
  EXPECT_EQ(hand_->sprMe->GetSprite(), hand_->grabbingHand);
  EXPECT_TRUE(hand_->move);

  ASSERT_TRUE(WaitFor([&] { return !hand_->Grabbing(); }, 5.0f));
  const double arrived = E().GetTime().time;
  const float road = glm::length(kTarget - start);
  EXPECT_NEAR(arrived - grabbed, 0.3 + road / hand_->movementSpeed, 0.15);
  EXPECT_LT(glm::length(HandPos() - start), 0.05f);
  EXPECT_TRUE(content_->BlockLv);
  EXPECT_TRUE(hand_->hand->Object().ActiveSelf()) << "the rope comes back, the polyline goes";
  EXPECT_FALSE(hand_->handShow->Object().ActiveSelf());

  Wait(0.95f);
  EXPECT_EQ(hand_->Outcome(), Outcome::None);
  Wait(0.1f);
  EXPECT_EQ(hand_->Outcome(), Outcome::Won);
}

TEST_F(HandLevel, APressWhileWalkingBackIsIgnored) {
  Load("HandBasic");
  const glm::vec2 start = HandPos();
  DragThrough({kTarget});
  ASSERT_TRUE(WaitFor([&] { return hand_->move; }, 1.0f));
  Press({3, 3});
  DragTo({4, 6});
  EXPECT_FALSE(hand_->Block);
  Release();
  ASSERT_TRUE(WaitFor([&] { return hand_->Outcome() == Outcome::Won; }, 4.0f));
  EXPECT_LT(glm::length(HandPos() - start), 0.05f);
}

struct TrapCase {
  const char* tag;
  bool withUi;
  bool secondStaging;
};

class TrapTouch : public HandLevel, public ::testing::WithParamInterface<TrapCase> {};

TEST_P(TrapTouch, TouchingATrapLosesHalfASecondLater) {
  const TrapCase& c = GetParam();
  Load("HandBasic");
  Find("Spikes")->SetTag(c.tag);
  GameObject* ui = Find("Ui");
  GameObject* impact = Find("Ui/Impact");
  if (!c.withUi) {
    S().Destroy(ui);
    Frame();
    ASSERT_EQ(UIController::instance, nullptr);
  }
  Ref<GameObject> target = Find("target");

  PressOnHand();
  DragTo({3, -1});
  ASSERT_TRUE(WaitFor([&] { return content_->BlockLv; }, 2.0f));
  const glm::vec2 at = HandPos();
  EXPECT_TRUE(hand_->GameOver);
  EXPECT_FALSE(hand_->MoveAgain);
  EXPECT_EQ(content_->modelClose, c.secondStaging);
  Frame();
  Frame();
  if (c.withUi) {
    EXPECT_TRUE(impact->ActiveSelf());
    EXPECT_LT(glm::length(glm::vec2(impact->GetTransform().Position()) - at), 0.2f);
  }
  Wait(0.4f);
  EXPECT_EQ(hand_->Outcome(), Outcome::None);
  Wait(0.15f);
  EXPECT_EQ(hand_->Outcome(), Outcome::Lost);
  if (c.withUi) {
    EXPECT_FALSE(impact->ActiveSelf()) << "hidden 0.233 s after it showed";
  }
  Release();
  Wait(0.6f);
  EXPECT_FALSE(target) << "the target falls away and is gone after 1 s";
  EXPECT_LT(glm::length(HandPos() - at), 0.1f) << "the hand stops where it was caught";
}

INSTANTIATE_TEST_SUITE_P(Tags, TrapTouch,
                         ::testing::Values(TrapCase{"Player", true, false}, TrapCase{"Player2", true, true},
                                           TrapCase{"Player", false, false}));

TEST_F(HandLevel, ATrapCrossingTheArmOnTheWayBackLosesWithTheImpactOnTheCrossing) {
  Load("HandWind");
  DragThrough({{1.6f, -4.5f}, {1.8f, 0}, {0, 1.9f}, {-1.9f, 0.2f}, {-3, -2.5f}});
  ASSERT_TRUE(WaitFor([&] { return hand_->move; }, 1.0f));
  Wait(0.2f);
  const auto line = hand_->handShow->positions;
  ASSERT_GE(line.size(), 4u) << "the arm was wound round the post";
  // Bring the sweeping spikes down across the first straight stretch of the arm.
  glm::vec3 a = line[0], b = line[1];
  glm::vec3 mid = (a + b) * 0.5f;
  Find("Sweeper")->GetTransform().SetPosition({mid.x, mid.y, 0});
  Frame();
  EXPECT_TRUE(content_->BlockLv);
  EXPECT_FALSE(hand_->move);
  GameObject* impact = Find("Ui/Impact");
  EXPECT_TRUE(impact->ActiveSelf());
  // The impact sits on the arm, where the spikes' box meets it.
  glm::vec2 p(impact->GetTransform().Position());
  glm::vec2 ab = glm::vec2(b - a);
  float t = glm::dot(p - glm::vec2(a), ab) / glm::dot(ab, ab);
  EXPECT_LT(glm::length(glm::vec2(a) + ab * t - p), 0.01f);
  EXPECT_GT(t, 0.0f);
  EXPECT_LT(t, 0.5f);
  ASSERT_TRUE(WaitFor([&] { return hand_->Outcome() != Outcome::None; }, 1.0f));
  EXPECT_EQ(hand_->Outcome(), Outcome::Lost);
}

// What loses is what the player sees: a trap the drawn arm overlaps crosses it,
// though it misses the arm's centre line; one clear of the drawn arm does not.
TEST_F(HandLevel, ATrapTouchingTheDrawnArmCrossesIt) {
  struct Case {
    const char* name;
    float gap;  // from the arm's centre line to the trap's near edge
    bool loses;
  };
  const Case cases[] = {{"overlapping the drawn arm", 0.1f, true}, {"clear of it", 0.3f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load("HandBasic");
    PressOnHand();
    DragTo({0, -2.5f});
    Settle();
    const float armX = hand_->hand->Points().front().x;
    GameObject* trap = S().CreateObject("Blade", level_);
    trap->SetTag("Player");
    trap->SetLayer(9);
    trap->GetTransform().SetPosition({armX + c.gap + 0.1f, -4.5f, 0});
    auto* box = trap->AddComponent<BoxCollider>();
    box->size = {0.2f, 0.6f, 1.0f};
    box->isTrigger = true;
    Wait(0.1f);
    EXPECT_EQ(content_->BlockLv, c.loses);
    Release();
    level_->GetScene().Destroy(level_);
    Frame();
  }
}

TEST_F(HandLevel, DraggingOverTheTargetTurnsTheArmCyanAndHidesTheHint) {
  Load("HandBasic");
  content_->Hint(true);
  GameObject* hint = Find("Hint");
  ASSERT_TRUE(hint->ActiveSelf());
  ArmMeshRenderer* arm = hand_->meshHand;
  EXPECT_EQ(arm->MaterialColor(), hand_->mautay);

  PressOnHand();
  DragTo(kTarget);
  Settle();
  EXPECT_EQ(arm->MaterialColor(), (Color{0, 1, 1, 1}));
  EXPECT_FALSE(hint->ActiveSelf());
  DragTo({0, 1});
  Settle();
  EXPECT_EQ(arm->MaterialColor(), hand_->mautay);
  EXPECT_FALSE(hand_->Grabbing()) << "passing over the target while dragging takes nothing";
  Release();
}

// A collector level's fruit is named "target" too; only the level's prize is taken.
TEST_F(HandLevel, AnotherObjectNamedTargetIsNotThePrize) {
  Load("HandBasic");
  GameObject* fruit = S().CreateObject("target", level_);
  fruit->GetTransform().SetPosition({1.5f, -3.5f, 0});
  auto* zone = fruit->AddComponent<CircleCollider>();
  zone->radius = 0.4f;
  zone->isTrigger = true;
  content_->Hint(true);
  GameObject* hint = Find("Hint");
  ArmMeshRenderer* arm = hand_->meshHand;

  PressOnHand();
  DragTo({1.5f, -3.5f});
  Settle();
  EXPECT_EQ(arm->MaterialColor(), hand_->mautay) << "passing over fruit leaves the arm its colour";
  EXPECT_TRUE(hint->ActiveSelf()) << "and the hint in place";
  Release();
  Wait(1.5f);
  EXPECT_FALSE(hand_->Grabbing()) << "released on the fruit, the hand takes nothing";
  EXPECT_NE(fruit->GetTransform().Parent(), &hand_->GetTransform());
  EXPECT_EQ(hand_->target.Get(), Find("target"));
  EXPECT_EQ(hand_->Outcome(), Outcome::None);
}

TEST_F(HandLevel, ALongPressShrinksTheLabelAfterFiveSecondsAndARelease3SecondsLaterGrowsIt) {
  Load("HandBasic");
  GameObject* label = Find("Label");
  Wait(0.5f);
  ASSERT_FLOAT_EQ(label->GetTransform().LocalScale().x, 1.0f);
  PressOnHand();
  Wait(4.9f);
  EXPECT_FLOAT_EQ(label->GetTransform().LocalScale().x, 1.0f);
  Wait(0.7f);
  EXPECT_FLOAT_EQ(label->GetTransform().LocalScale().x, 0.0f);
  Release();
  Wait(2.9f);
  EXPECT_FLOAT_EQ(label->GetTransform().LocalScale().x, 0.0f);
  Wait(0.7f);
  EXPECT_FLOAT_EQ(label->GetTransform().LocalScale().x, 1.0f);

  // A short press leaves a full label alone.
  PressOnHand();
  Wait(1.0f);
  Release();
  Wait(6.0f);
  EXPECT_FLOAT_EQ(label->GetTransform().LocalScale().x, 1.0f);
}

}  // namespace
}  // namespace yoink

namespace yoink {
namespace {

// A shipped level wires no label of its own: the hand takes the level's speech
// bubble, and its timer runs (a long press shrinks it, a release brings it back).
TEST(TargetLabel, AShippedLevelsBubbleIsTheLabelAndItsTimerRuns) {
  special_test::SpecialPlay play("Level/lv3");
  DragHand* hand = play.Hand();
  ASSERT_NE(hand, nullptr);
  ASSERT_EQ(hand->sttTarget.Get(), play.Obj("Bubble"));
  play.Frames(0.6f);
  ASSERT_FLOAT_EQ(play.Obj("Bubble")->GetTransform().LocalScale().x, 1.0f);
  play.PressOnHand();
  play.Frames(5.7f);
  EXPECT_FLOAT_EQ(play.Obj("Bubble")->GetTransform().LocalScale().x, 0.0f);
  play.Release();
  play.Frames(3.7f);
  EXPECT_FLOAT_EQ(play.Obj("Bubble")->GetTransform().LocalScale().x, 1.0f);
}

}  // namespace
}  // namespace yoink
