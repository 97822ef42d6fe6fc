// Snap-dots on the shipped star (BonusLevels/SnapDots/lv1): only the next dot
// takes the hand, the first dot comes back only after the last, and the
// closing trace keeps its pace (0.5 s a dot, then 1 s home).

#include "engine/render/sprite_renderer.h"
#include "engine/rope/rope.h"
#include "game/bonus_levels/snap_dots_level.h"
#include "game/flow/level_content.h"
#include "tests/game/bonus_levels/special_play.h"

namespace yoink {
namespace {

using special_test::SpecialPlay;

int Lines(Dot& d) {
  int n = 0;
  for (Transform* c : d.GetTransform().Children()) n += c->Owner().Name() == "Line";
  return n;
}

struct Star {
  SpecialPlay play{"BonusLevels/SnapDots/lv1"};
  SnapDotsLevel* level = play.Find<SnapDotsLevel>();
  Dot& D(int i) { return *level->dotsList[size_t(i)]; }
  glm::vec3 P(int i) { return D(i).GetTransform().Position(); }
};

TEST(SnapDotsLevel, OnlyTheNextDotTakesTheHand) {
  Star s;
  ASSERT_NE(s.level, nullptr);
  EXPECT_EQ(s.D(0).dotImage->GetColor(), Dot::kNext);
  s.play.PressOnHand();
  s.play.MoveTo(s.P(2));  // dot 2 before dot 1
  s.play.CatchUp();
  EXPECT_EQ(Lines(s.D(2)), 0);
  EXPECT_TRUE(s.D(2).dotLocked);
  s.play.MoveTo(s.P(0));
  s.play.CatchUp();
  EXPECT_EQ(Lines(s.D(0)), 1);
  EXPECT_EQ(s.D(0).dotImage->GetColor(), Dot::kFirstConnected);
  EXPECT_EQ(s.D(1).dotImage->GetColor(), Dot::kNext);
  // The arm's root has moved to the dot.
  EXPECT_NEAR(glm::length(s.level->armStart->GetTransform().Position() - s.P(0)), 0.0f, 1e-3f);
  s.play.MoveTo(s.P(1));
  s.play.CatchUp();
  EXPECT_EQ(Lines(s.D(1)), 1);
  EXPECT_EQ(s.D(1).dotImage->GetColor(), Dot::kConnected);
  // Dot 0 is not touchable again yet.
  s.play.MoveTo(s.P(0));
  s.play.CatchUp();
  EXPECT_EQ(Lines(s.D(0)), 1);
  EXPECT_TRUE(s.D(0).isLast);
  EXPECT_TRUE(s.D(0).dotLocked);
  s.play.Release();
}

TEST(SnapDotsLevel, ClosingTheFigureTracesItBackAtHalfASecondADotThenGoesHome) {
  Star s;
  const int n = static_cast<int>(s.level->dotsList.size());
  s.play.PressOnHand();
  for (int i = 0; i < n; ++i) s.play.MoveTo(s.P(i));
  EXPECT_FALSE(s.D(0).dotLocked);  // the last dot opened the first again
  // Close on dot 0 and time the rest.
  s.play.MoveTo(s.P(0));
  ASSERT_TRUE(s.play.Until([&] { return s.level->hand->Lvme->BlockLv; }, 2.0f));
  const double t0 = s.play.E().GetTime().time;
  EXPECT_FALSE(s.level->lvlRope->Object().ActiveSelf());
  s.play.Release();
  const float trace = 0.5f * n;
  s.play.Frames(trace - 0.1f);
  EXPECT_FALSE(s.level->lvlRope->Object().ActiveSelf());  // still tracing
  s.play.Frames(0.4f);  // each leg starts on the frame after the last one ended
  EXPECT_TRUE(s.level->lvlRope->Object().ActiveSelf());  // on its way home
  ASSERT_TRUE(s.play.Until([&] { return glm::length(s.level->hand->GetTransform().Position() - s.level->handStartPos) < 1e-3f; }, 2.0f));
  EXPECT_NEAR(s.play.E().GetTime().time - t0, trace + 1.0f, 0.3f);
  EXPECT_FALSE(s.level->Finished());
  ASSERT_TRUE(s.play.Until([&] { return s.level->Finished(); }, 3.0f));
  EXPECT_NEAR(s.play.E().GetTime().time - t0, trace + 1.0f + 0.5f + 1.0f, 0.35f);
}

}  // namespace
}  // namespace yoink
