// A flick moves the hand further in one physics step than a thin trigger is
// thick; what it crossed still fires: a thin trap loses, the level-15 tripwire
// sounds its alarm.

#include "engine/physics/colliders.h"
#include "engine/render/sprite_renderer.h"
#include "game/level_objects/trap_game_effect.h"
#include "tests/game/bonus_levels/special_play.h"
#include "tests/game/hand/hand_fixture.h"

namespace yoink {
namespace {

using Outcome = DragHand::HandOutcome;

TEST_F(HandLevel, AOneFrameJumpAcrossAThinTrapLoses) {
  // A dry run finds where the flicked hand leaps furthest in one frame.
  Load("HandBasic");
  PressOnHand();
  std::vector<float> ys{HandPos().y};
  DragTo({0, 3.5f}, 1e4f);  // the finger is there in one frame: the hand flies up at ~80 units a second
  for (int i = 0; i < 8; ++i, Frame()) ys.push_back(HandPos().y);
  float wireY = 0, leap = 0;
  for (size_t i = 1; i < ys.size(); ++i)
    if (ys[i] - ys[i - 1] > leap) {
      leap = ys[i] - ys[i - 1];
      wireY = (ys[i] + ys[i - 1]) / 2;
    }
  const float handRadius = 0.42f, wireHalf = 0.15f;
  ASSERT_GT(leap, 2 * handRadius + 2 * wireHalf + 0.1f) << "the hand never cleared a wire in one frame";
  Release();
  level_->GetScene().Destroy(level_);
  Frame();

  // Now with a thin trap across that leap: the hand is over it between two steps.
  Load("HandBasic");
  GameObject* wire = S().CreateObject("Wire", level_);
  wire->SetTag("Player");
  wire->GetTransform().SetPosition({0, wireY, 0});
  auto* box = wire->AddComponent<BoxCollider>();
  box->size = {3.0f, 2 * wireHalf, 1.0f};
  box->isTrigger = true;
  Frame();
  PressOnHand();
  DragTo({0, 3.5f}, 1e4f);
  ASSERT_TRUE(WaitFor([&] { return content_->BlockLv; }, 0.5f)) << "the hand went over the wire untouched";
  EXPECT_TRUE(hand_->GameOver);
  // The impact shows where the hand met the wire, not where it ended up.
  Frame();
  GameObject* impact = Find("Ui/Impact");
  EXPECT_TRUE(impact->ActiveSelf());
  EXPECT_NEAR(impact->GetTransform().Position().y, wireY - wireHalf, 0.1f);
  ASSERT_TRUE(WaitFor([&] { return hand_->Outcome() != Outcome::None; }, 1.0f));
  EXPECT_EQ(hand_->Outcome(), Outcome::Lost);
}

TEST(ThinTrigger, AFlickOverTheTripwireSetsOffTheAlarm) {
  special_test::SpecialPlay play("Level/lv15");
  GameObject* alarm = play.Obj("Alarm");
  GameObject* guard = play.Obj("Tripwire/Guard");
  ASSERT_NE(alarm, nullptr);
  ASSERT_NE(guard, nullptr);
  ASSERT_FALSE(guard->ActiveSelf());
  auto* wire = play.Obj("Tripwire")->GetComponent<TrapGameEffect>();
  const Sprite quiet = alarm->GetComponent<SpriteRenderer>()->GetSprite();
  ASSERT_NE(quiet, wire->spr1);

  play.PressOnHand();
  play.MoveTo({0.0f, 8.5f, 0.0f}, 1e4f);  // flung up past the target, as fast as a finger goes
  play.Frames(0.2f);
  EXPECT_EQ(alarm->GetComponent<SpriteRenderer>()->GetSprite(), wire->spr1) << "the alarm went off";
  EXPECT_TRUE(guard->ActiveSelf()) << "and the guard beam came on";
  play.Release();
  play.Until([&] { return play.Hand()->Outcome() != DragHand::HandOutcome::None; }, 8.0f);
  EXPECT_NE(play.Hand()->Outcome(), DragHand::HandOutcome::Won);
}

}  // namespace
}  // namespace yoink
