// TweenAnimation: tweens authored on objects, started with the scene and
// restarted by id, as the menu buttons and popups use them.

#include "engine/tween/tween_animation.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/engine/tween/tween_test_util.h"

namespace yoink {
namespace {

using tween_test::Tint;
using tween_test::TweenFixture;

// Drives TweenAnimation components through whole frames and reads the result off the object's
// transform or colour. A test adds the component, sets its fields, then steps; the tween is
// reached afterwards by id through Tweens() or through the component itself. A plain Step is a
// quarter second and the first frame counts as elapsed 0, so the half-second animation made by
// Grow needs three frames to finish.
class TweenAnimationTest : public TweenFixture {
 protected:
  // A button that grows to twice its size over half a second.
  TweenAnimation* Grow(GameObject* o, const std::string& id) {
    auto* a = o->AddComponent<TweenAnimation>();
    // Fields may be set after AddComponent because they are read when the scene steps. Tests rely
    // on this when they change autoPlay, delay or duration on what Grow returns.
    a->id = id;
    a->animationType = TweenAnimationType::Scale;
    a->endValue = {2, 2, 2};
    a->duration = 0.5f;
    // A linear curve puts the halfway scale at exactly 1.5, so the tests can compare without a
    // tolerance.
    a->ease = Ease::Linear;
    return a;
  }
  float ScaleX(GameObject* o) const { return o->GetTransform().LocalScale().x; }
};

TEST_F(TweenAnimationTest, RestartByIdReplaysAFinishedAnimation) {
  GameObject* button = Make("button");
  TweenAnimation* anim = Grow(button, "Out");
  Step(3);
  EXPECT_EQ(ScaleX(button), 2.0f);
  EXPECT_TRUE(anim->Tween().IsComplete());  // kept for restarts

  // The second round shows that a restarted animation is kept after finishing again, and can be
  // restarted once more.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    EXPECT_EQ(Tweens().Restart("Out"), 1);
    EXPECT_EQ(ScaleX(button), 1.0f);  // rewound at once
    // A restart begins at elapsed 0 like a new tween, so this frame still shows 1.0 and the next
    // two show 1.5 and 2.0.
    Step();
    EXPECT_EQ(ScaleX(button), 1.0f);
    Step();
    EXPECT_EQ(ScaleX(button), 1.5f);
    Step();
    EXPECT_EQ(ScaleX(button), 2.0f);
  }
  EXPECT_EQ(Tweens().Restart("In"), 0);
}

TEST_F(TweenAnimationTest, WithoutAutoPlayItWaitsForPlay) {
  GameObject* button = Make("button");
  TweenAnimation* anim = Grow(button, "Show");
  anim->autoPlay = false;
  Step(4);
  EXPECT_EQ(ScaleX(button), 1.0f);
  EXPECT_FALSE(anim->Tween().IsPlaying());
  // The count of 1 shows that the tween already exists while it waits; Play sets it going and does
  // not need to build it.
  EXPECT_EQ(Tweens().Play("Show"), 1);
  Step(3);
  EXPECT_EQ(ScaleX(button), 2.0f);
}

TEST_F(TweenAnimationTest, AutoKillDropsTheTweenButTheComponentCanMakeItAgain) {
  GameObject* button = Make("button");
  TweenAnimation* anim = Grow(button, "Once");
  anim->autoKill = true;
  Step(3);
  // With autoKill the tween is gone once it completes, so the component's handle turns false and a
  // restart by id finds nothing to count.
  EXPECT_FALSE(anim->Tween());
  EXPECT_EQ(Tweens().Restart("Once"), 0);
  // The finished tween left the scale at 2. Without this reset the new tween would run from 2 to
  // 2, and the 1.5 below could not appear.
  button->GetTransform().SetLocalScale(glm::vec3(1.0f));
  anim->Restart();
  Step(2);
  EXPECT_EQ(ScaleX(button), 1.5f);
}

TEST_F(TweenAnimationTest, RestartByIdOnOneHost) {
  GameObject* first = Make("first");
  GameObject* second = Make("second");
  Grow(first, "Display");
  Grow(second, "Display");
  Step(3);
  // Both objects carry the same id, but the search covers just the given host, so second stays at
  // its end scale.
  EXPECT_EQ(TweenAnimation::RestartById(*first, "Display"), 1);
  EXPECT_EQ(TweenAnimation::RestartById(*first, "Other"), 0);
  EXPECT_EQ(ScaleX(first), 1.0f);
  EXPECT_EQ(ScaleX(second), 2.0f);
}

TEST_F(TweenAnimationTest, AnimatesItsTargetAndTheTargetsColour) {
  GameObject* holder = Make("holder");
  GameObject* panel = Make("panel");
  auto* tint = panel->AddComponent<Tint>();
  // No animationType is set here: the test depends on Move being the default.
  auto* move = holder->AddComponent<TweenAnimation>();
  move->target = panel;
  move->endValue = {3, 0, 0};
  move->duration = 0.25f;
  auto* fade = holder->AddComponent<TweenAnimation>();
  fade->target = panel;
  fade->animationType = TweenAnimationType::Fade;
  fade->endFloat = 0.25f;
  fade->duration = 0.25f;
  Step(2);
  EXPECT_EQ(X(panel), 3.0f);
  EXPECT_EQ(X(holder), 0.0f);
  // The Tint is on panel and holder has none, so the fade must look for its colour on the target.
  EXPECT_EQ(tint->color.a, 0.25f);
}

TEST_F(TweenAnimationTest, FromAnimationPopsInFromTheAuthoredValue) {
  GameObject* popup = Make("popup");
  TweenAnimation* pop = Grow(popup, "Pop");
  pop->endValue = glm::vec3(0.0f);
  // The direction is turned round: endValue 0 becomes the start, and the object's own scale of 1
  // becomes the end.
  pop->isFrom = true;
  pop->delay = 0.25f;
  Step();
  EXPECT_EQ(ScaleX(popup), 0.0f);  // hidden while the delay runs
  // Four frames in all reach 0.75 s, which is the 0.25 s delay plus the 0.5 s animation.
  Step(3);
  EXPECT_EQ(ScaleX(popup), 1.0f);
}

TEST_F(TweenAnimationTest, DestroyingTheComponentKillsItsTween) {
  GameObject* button = Make("button");
  TweenAnimation* anim = Grow(button, "Out");
  // A full second keeps the tween running when its component is destroyed; at half a second it
  // would be close to finishing by itself.
  anim->duration = 1.0f;
  Step(2);
  // The handle is copied out because anim must not be used once the component is destroyed.
  TweenHandle h = anim->Tween();
  engine.GetScene().Destroy(anim);
  Step();
  EXPECT_FALSE(h);
  // Read after the frame that carries out the destruction, since the tween may still move the
  // scale during that frame.
  const float scale = ScaleX(button);
  Step(3);
  EXPECT_EQ(ScaleX(button), scale);
}

// Scene files set the fields by name and buttons call the methods by name.
TEST_F(TweenAnimationTest, FieldsAndMethodsAreReflected) {
  // A field reader has to offer both deferred lookups for object references. The fields set here
  // are plain values, so the two can do nothing.
  struct NoRefs : FieldReader {
    void DeferObject(const std::string&, std::function<void(GameObject*)>) override {}
    void DeferComponent(const std::string&, const TypeInfo&, std::function<void(Component*)>) override {}
  } reader;
  const TypeInfo& type = TypeOf<TweenAnimation>();
  EXPECT_EQ(type.name, "TweenAnimation");
  GameObject* o = Make("o");
  auto* anim = o->AddComponent<TweenAnimation>();
  const nlohmann::json fields = {
      {"id", "In"},       {"animationType", "PunchScale"}, {"ease", "OutBack"},  {"loopType", "Yoyo"},
      {"loops", -1},      {"endValue", {1, 2, 3}},         {"endColor", "#FF000080"}, {"autoPlay", false},
      {"duration", 0.3},  {"isRelative", true},
  };
  for (const auto& [name, value] : fields.items()) {
    // The assertion stops the test on an unknown name, before the null pointer would be used.
    const FieldInfo* f = type.FindField(name);
    ASSERT_NE(f, nullptr) << name;
    f->read(*anim, value, reader);
  }
  EXPECT_EQ(anim->id, "In");
  EXPECT_EQ(anim->animationType, TweenAnimationType::PunchScale);
  EXPECT_EQ(anim->ease, Ease::OutBack);
  EXPECT_EQ(anim->loopType, LoopType::Yoyo);
  EXPECT_EQ(anim->loops, -1);
  EXPECT_EQ(anim->endValue, glm::vec3(1, 2, 3));
  EXPECT_EQ(anim->endColor.ToHex(), "#FF000080");
  EXPECT_FALSE(anim->autoPlay);
  for (const char* method : {"Play", "Pause", "Restart", "Complete", "Kill"})
    EXPECT_NE(type.FindMethod(method), nullptr) << method;

  // The values read above describe an endless punch, so the type and loops are reset to a single
  // move that can end. autoPlay is still false, which means x can reach 4 just through the Play
  // called by name.
  anim->animationType = TweenAnimationType::Move;
  anim->endValue = {4, 0, 0};
  anim->isRelative = false;
  anim->loops = 1;
  Step();
  type.FindMethod("Play")->call(*anim, "");
  Step(3);
  EXPECT_NEAR(X(o), 4.0f, 1e-5f);
}

}  // namespace
}  // namespace yoink
