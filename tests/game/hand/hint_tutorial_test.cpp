// The hint path through its children, hint authoring through the hand, and the
// drag tutorial's timing.

#include "engine/anim/skeleton_animation.h"
#include "engine/render/line_renderer.h"
#include "game/hand/hand_hint.h"
#include "game/hand/tutorial.h"
#include "tests/game/hand/hand_fixture.h"

namespace yoink {
namespace {

// Checks two things by stepping the engine at 60 frames a second. The handHint tests show the Hint
// object and compare its LineRenderer with the child transforms, which come either from the level
// file or from the arm's walked route after a release over the target. The TutorialLoop tests move
// a pointer between two plain objects; their waits add up, so changing one shifts the moment of
// the checks after it.
TEST_F(HandLevel, TheHintLineRunsThroughItsChildrenInOrder) {
  Load("HandBasic");
  content_->Hint(true);
  Frame();
  GameObject* hint = Find("Hint");
  auto* line = hint->GetComponent<LineRenderer>();
  ASSERT_EQ(line->PositionCount(), 5) << "five children, four segments";
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(line->GetPosition(i), hint->GetTransform().GetChild(static_cast<size_t>(i))->Position());
  EXPECT_FLOAT_EQ(line->startWidth, 0.05f);
  EXPECT_FLOAT_EQ(line->endWidth, 0.05f);
  content_->Hint(false);
  EXPECT_FALSE(hint->ActiveSelf());
}

TEST_F(HandLevel, InAuthoringModeTheWalkedRouteBecomesTheHintFromTheTarget) {
  Load("HandWind");
  GameObject* hintObj = Find("Hint");
  auto* hint = hintObj->GetComponent<handHint>();
  // A fresh route: no children, the target recorded at start.
  for (Transform* c : hintObj->GetTransform().Children()) S().Destroy(&c->Owner());
  // Both fields are set before the object is switched on, so the frame that follows already works
  // with them.
  hint->CheckHint = false;
  hint->PosTarGet = Find("target");
  hintObj->SetActive(true);
  Frame();
  hand_->CreatHint = true;
  const glm::vec2 start = HandPos();

  // The drag winds the arm round the post, which gives the route its bends; a straight drag would
  // not yield the four points needed below.
  DragThrough({{1.6f, -4.5f}, {1.8f, 0}, {0, 1.9f}, {-1.9f, 0.2f}, {-3, -2.5f}});
  Wait(1.0f);
  EXPECT_FALSE(hand_->move) << "an authoring hand stays where it grabbed";
  EXPECT_GT(glm::length(HandPos() - start), 3.0f);
  const auto& walked = hand_->handShow->positions;
  auto* line = hintObj->GetComponent<LineRenderer>();
  ASSERT_GE(walked.size(), 4u);
  ASSERT_EQ(line->PositionCount(), static_cast<int>(walked.size()));
  ASSERT_EQ(hintObj->GetTransform().ChildCount(), walked.size());
  EXPECT_EQ(line->GetPosition(0), hint->PosTarGetSave);
  // Point 0 is the recorded target, so the last walked point is not compared. The others run
  // backwards: with four walked points, i = 1 reads walked[2] and i = 3 reads walked[0].
  for (size_t i = 1; i < walked.size(); ++i) {
    EXPECT_EQ(line->GetPosition(static_cast<int>(i)), walked[walked.size() - 1 - i]);
    EXPECT_EQ(hintObj->GetTransform().GetChild(i)->Position(), walked[walked.size() - 1 - i]);
  }
}

// Uses HandLevel for its engine only and loads no level, so level_ and hand_ stay null and Find,
// HandPos and PressOnHand must not be called here.
class TutorialLoop : public HandLevel {
 protected:
  void SetUp() override {
    HandLevel::SetUp();
    a_ = S().CreateObject("A");
    b_ = S().CreateObject("B");
    b_->GetTransform().SetPosition({1, 0, 0});
    GameObject* t = E().GetResources().Instantiate("Prefabs/Hand/TutorialHand");
    // Kept off until a test switches it on, so posMove and speednow are in place first and the
    // test's clock starts at that moment.
    t->SetActive(false);
    tut_ = t->GetComponent<Tutorial>();
    tut_->posMove = {a_, b_};
    tut_->speednow = 2;  // 0.5 s from A to B
    pointer_ = tut_->animMe->Object().GetTransform().Parent() ? &tut_->animMe->Object() : nullptr;
    ASSERT_NE(pointer_, nullptr);
  }
  glm::vec3 Pos() const { return tut_->GetTransform().Position(); }
  bool Shown() const { return pointer_->ActiveSelf(); }

  GameObject* a_ = nullptr;
  GameObject* b_ = nullptr;
  Tutorial* tut_ = nullptr;
  GameObject* pointer_ = nullptr;
};

TEST_F(TutorialLoop, PressesDragsReleasesAndStartsAgain1point6SecondsAfterTheRelease) {
  tut_->Object().SetActive(true);
  Wait(0.25f);
  EXPECT_FALSE(Shown());
  Wait(0.1f);  // 0.35: pressed at A
  EXPECT_TRUE(Shown());
  EXPECT_EQ(tut_->animMe->AnimationName(), "click");
  EXPECT_EQ(Pos(), a_->GetTransform().Position());
  Wait(0.75f);  // 1.1: still holding the press
  EXPECT_EQ(Pos(), a_->GetTransform().Position());
  Wait(0.3f);   // 1.4: on its way
  // The drag starts at about 1.15 s, so x is near 0.5 by now; the wide bounds allow for steps
  // landing a few frames late.
  EXPECT_GT(Pos().x, 0.1f);
  EXPECT_LT(Pos().x, 0.9f);
  Wait(0.4f);   // 1.8: released on reaching B (each step lands on a frame, so a frame or two late)
  EXPECT_FALSE(tut_->move);
  EXPECT_LT(glm::length(Pos() - b_->GetTransform().Position()), 0.05f);
  EXPECT_EQ(tut_->animMe->AnimationName(), "release");
  EXPECT_TRUE(Shown());
  Wait(0.65f);  // 2.45: hidden 0.6 s after the release
  EXPECT_FALSE(Shown());
  Wait(0.75f);  // 3.2: still resting
  EXPECT_FALSE(Shown());
  Wait(0.2f);   // 3.4: pressed again at A, 1.6 s after the release
  EXPECT_TRUE(Shown());
  EXPECT_EQ(Pos(), a_->GetTransform().Position());
  EXPECT_EQ(tut_->animMe->AnimationName(), "click");
}

TEST_F(TutorialLoop, SwitchedOffMidDragItStartsOverWithThePause) {
  tut_->Object().SetActive(true);
  Wait(1.4f);
  ASSERT_TRUE(tut_->move);
  tut_->Object().SetActive(false);
  Wait(1.0f);
  tut_->Object().SetActive(true);
  // No frame has run since the switch, so turning the object on must itself reset the pointer, the
  // move flag and the position.
  EXPECT_FALSE(Shown());
  EXPECT_FALSE(tut_->move);
  EXPECT_EQ(Pos(), a_->GetTransform().Position());
  Wait(0.25f);
  EXPECT_FALSE(Shown());
  Wait(0.1f);
  EXPECT_TRUE(Shown());
  Wait(0.5f);
  // This is 0.85 s after switching on but only about 0.55 s into the press, so a hold that resumed
  // its old count would already be moving.
  EXPECT_FALSE(tut_->move) << "the press is held 0.85 s again";
}

}  // namespace
}  // namespace yoink
