// The gadgets that end a level themselves, on their shipped levels: the hand
// pulled straight into the window (lv24) or the dog (lv23).

#include "game/audio/level_sound.h"
#include "game/flow/level_content.h"
#include "game/level_objects/cho162.h"
#include "game/level_objects/cuasobang67.h"
#include "tests/game/bonus_levels/special_play.h"

namespace yoink {
namespace {

using special_test::SpecialPlay;

void PullStraightAt(SpecialPlay& play, glm::vec3 at) {
  play.PressOnHand();
  play.MoveTo(at);
  play.Until([&] { return play.Hand()->Outcome() != DragHand::HandOutcome::None; }, 3.0f);
}

TEST(Cuasobang67, TheWindowBreaksAndLosesWithTheFirstPresentationThoughTaggedForTheSecond) {
  SpecialPlay play("Level/lv24");
  ASSERT_EQ(play.Obj("Window")->Tag(), "Player2");
  PullStraightAt(play, play.Obj("Window")->GetTransform().Position());
  EXPECT_EQ(play.Hand()->Outcome(), DragHand::HandOutcome::Lost);
  auto* window = play.Find<Cuasobang67>();
  EXPECT_TRUE(window->Check);
  EXPECT_FALSE(play.Find<LevelContent>()->modelClose);  // checkThua false wins over the tag
  EXPECT_TRUE(play.Obj("Window/Broken")->ActiveSelf());
  EXPECT_FALSE(play.Obj("Window/Glass")->ActiveSelf());
  EXPECT_TRUE(play.Find<LevelSound>()->CheckSound3);
}

TEST(Cho162, TheDogBitesOnceAndLosesWithTheSecondPresentation) {
  SpecialPlay play("Level/lv23");
  PullStraightAt(play, play.Obj("Dog")->GetTransform().Position());
  EXPECT_EQ(play.Hand()->Outcome(), DragHand::HandOutcome::Lost);
  EXPECT_TRUE(play.Find<LevelContent>()->modelClose);
  EXPECT_TRUE(play.Obj("Dog/Bite")->ActiveSelf());
  EXPECT_FALSE(play.Obj("Dog/Sprite")->ActiveSelf());
  auto* dog = play.Find<Cho162>();
  play.Obj("Dog/Bite")->SetActive(false);
  dog->HitMe();  // a second touch changes nothing
  EXPECT_FALSE(play.Obj("Dog/Bite")->ActiveSelf());
}

}  // namespace
}  // namespace yoink
