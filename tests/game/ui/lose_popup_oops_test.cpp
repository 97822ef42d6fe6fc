// The lose popup's "oops" character: hidden while the panel fades in, popping in
// with "in" once the fade is over, sent off with "out" on closing, and the same
// again on the next loss.

#include "engine/anim/skeleton_animation.h"
#include "tests/game/ui/screens_fixture.h"

#include <glm/gtc/quaternion.hpp>

namespace yoink::testing {
namespace {

using LoseOops = ScreensFixture;

float OopsAngle(const Transform& t) { return glm::degrees(glm::eulerAngles(t.LocalRotation()).z); }

TEST_F(LoseOops, PopsInAfterTheFadeAndGoesOutOnClose) {
  SkeletonAnimation* oops = lose_->oopsSkeleton.Get();
  ASSERT_NE(oops, nullptr);
  const Transform& root = oops->GetTransform();
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    lose_->OnOpen();
    Seconds(0.3f);  // the panel is still fading in: the character is out of sight
    EXPECT_FLOAT_EQ(oops->GetColor().a, 0.0f);
    EXPECT_NE(oops->AnimationName(), "in");

    Seconds(0.3f);  // the fade is over
    EXPECT_EQ(oops->AnimationName(), "in");
    EXPECT_FLOAT_EQ(oops->GetColor().a, 1.0f);
    EXPECT_FALSE(oops->CurrentLoops());

    Seconds(1.2f);
    EXPECT_TRUE(oops->IsComplete());
    EXPECT_NEAR(root.LocalScale().x, 1.0f, 1e-4f);
    EXPECT_NEAR(OopsAngle(root), 0.0f, 1e-3f);
    EXPECT_NEAR(root.Find("Sweat")->LocalScale().x, 1.0f, 1e-4f);

    lose_->OnClose();
    EXPECT_EQ(oops->AnimationName(), "out");
    EXPECT_FALSE(Shown(lose_));
  }
  // Every bone the two animations key is in the prefab.
  EXPECT_FALSE(capture_->Contains(LogLevel::Warning, "no bone"));
  EXPECT_FALSE(capture_->Contains(LogLevel::Error, "anim:"));
}

TEST_F(LoseOops, OutShrinksTheCharacterAway) {
  SkeletonAnimation* oops = lose_->oopsSkeleton.Get();
  ASSERT_NE(oops, nullptr);
  // Played on a visible popup, "out" ends with the character gone.
  lose_->OnOpen();
  Seconds(1.5f);
  ASSERT_TRUE(oops->SetAnimation(0, "out", false));
  Seconds(0.5f);
  EXPECT_TRUE(oops->IsComplete());
  EXPECT_NEAR(oops->GetTransform().LocalScale().x, 0.0f, 1e-4f);
}

}  // namespace
}  // namespace yoink::testing
