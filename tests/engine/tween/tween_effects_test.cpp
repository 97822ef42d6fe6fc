// Punch, shake, rotations and colours: the tweens whose values are more than a
// straight line between two vectors.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "tests/engine/tween/tween_test_util.h"

namespace yoink {
namespace {

using tween_test::QuietOptions;
using tween_test::Tint;
using tween_test::TweenFixture;

// Samples tweens frame by frame where the path matters as well as the end. Punches and shakes must
// leave their start and come back to it, rotations must choose a direction, and colours must
// change the right channels. Most tests step a quarter second at a time, with elapsed 0 in the
// first frame, so three steps are halfway through a one-second tween. The punch and shake tests
// use much shorter frames to catch the swings between.
class TweenPunchShake : public TweenFixture {};

// Names the transform property an effect works on, so that one loop can measure them all through
// Read.
enum class Prop { Position, Scale, Rotation };

// Reads the local value, the same space that Prepare writes. The return after the switch serves
// just a value outside the enum.
glm::vec3 Read(GameObject* o, Prop p) {
  const Transform& t = o->GetTransform();
  switch (p) {
    case Prop::Position: return t.LocalPosition();
    case Prop::Scale: return t.LocalScale();
    case Prop::Rotation: return t.LocalEulerAngles();
  }
  return {};
}

// Gives position, scale and rotation values away from 0 and 1, so an effect that ended on a
// default instead of its start would be noticed.
void Prepare(GameObject* o) {
  o->GetTransform().SetLocalPosition({1.3f, -2.7f, 0.0f});
  o->GetTransform().SetLocalScale({0.9f, 1.1f, 1.0f});
  o->GetTransform().SetLocalEulerAngles({0, 0, 30});
}

// Each row makes its tween through a function pointer, which lets effects with different argument
// lists share one test loop.
struct EffectCase {
  const char* name;
  Prop prop;
  TweenHandle (*make)(TweenManager&, GameObject*);
};

const EffectCase kEffects[] = {
    {"PunchPosition", Prop::Position,
     [](TweenManager& t, GameObject* o) { return t.PunchPosition(o, {0.5f, 0.25f, 0}, 0.5f, 6, 0.7f); }},
    {"PunchScale", Prop::Scale, [](TweenManager& t, GameObject* o) { return t.PunchScale(o, {0.3f, 0.3f, 0}, 0.4f); }},
    {"PunchRotation", Prop::Rotation,
     [](TweenManager& t, GameObject* o) { return t.PunchRotation(o, {0, 0, 25}, 0.5f, 4, 1.0f); }},
    {"ShakePosition", Prop::Position,
     [](TweenManager& t, GameObject* o) { return t.ShakePosition(o, {0.4f, 0.4f, 0}, 0.5f, 12); }},
    {"ShakeScale", Prop::Scale,
     [](TweenManager& t, GameObject* o) { return t.ShakeScale(o, {0.2f, 0.2f, 0}, 0.5f, 8, 45.0f, false); }},
    {"ShakeRotation", Prop::Rotation,
     [](TweenManager& t, GameObject* o) { return t.ShakeRotation(o, {0, 0, 15}, 0.5f, 10, 180.0f); }},
};

// With frame deltas that do not divide the duration, so no sample lands on a zero crossing.
TEST_F(TweenPunchShake, EffectsMoveThenEndExactlyOnTheStart) {
  for (const EffectCase& c : kEffects) {
    SCOPED_TRACE(c.name);
    GameObject* o = Make(c.name);
    Prepare(o);
    // Taken after Prepare and before the tween exists, so this is the value the effect has to
    // return to.
    const glm::vec3 start = Read(o, c.prop);
    const glm::vec3 startPosition = o->GetTransform().LocalPosition();
    const glm::vec3 startScale = o->GetTransform().LocalScale();
    TweenHandle h = c.make(Tweens(), o);
    float furthest = 0;
    // The handle turns false once the tween has ended and been killed, so the loop leaves the
    // object in its final state. A tween that is kept or loops forever would never let it stop.
    while (h) {
      Step(1, 1.0f / 60.0f);
      furthest = std::max(furthest, glm::length(Read(o, c.prop) - start));
    }
    // Without this check an effect that never moved anything would pass, since it also ends on its
    // start.
    EXPECT_GT(furthest, 0.01f);
    if (c.prop == Prop::Rotation) {
      // Angles are allowed a small rounding error, while position and scale must come back
      // exactly.
      EXPECT_NEAR(glm::length(Read(o, c.prop) - start), 0.0f, 1e-3f);
    } else {
      EXPECT_EQ(Read(o, c.prop), start);
    }
    // Only the tweened property moved.
    if (c.prop != Prop::Position) {
      EXPECT_EQ(o->GetTransform().LocalPosition(), startPosition);
    }
    if (c.prop != Prop::Scale) {
      EXPECT_EQ(o->GetTransform().LocalScale(), startScale);
    }
  }
}

TEST_F(TweenPunchShake, PunchSwingsTowardsThePunchFirstAndFadesOut) {
  GameObject* o = Make("o");
  Tweens().PunchPosition(o, {1, 0, 0}, 1.0f, 4, 0.5f);
  std::vector<float> x;
  for (int i = 0; i < 64; ++i) {
    Step(1, 1.0f / 64.0f);
    // The first frame is elapsed 0, so sample i belongs to time i / 64 s and each run of 16
    // samples covers one quarter-second swing.
    x.push_back(X(o));
  }
  // Four swings of a quarter second each: out, back, out, back.
  const float firstSwing = *std::max_element(x.begin(), x.begin() + 16);
  // Samples 16 to 31 are the second swing, which must cross to the far side of the start and so
  // needs the minimum instead of the maximum.
  const float backSwing = *std::min_element(x.begin() + 16, x.begin() + 32);
  const float thirdSwing = *std::max_element(x.begin() + 32, x.begin() + 48);
  EXPECT_GT(firstSwing, 0.5f);
  EXPECT_LT(backSwing, 0.0f);
  EXPECT_LT(-backSwing, firstSwing * 0.5f);  // elasticity 0.5 and a fading envelope
  EXPECT_GT(thirdSwing, 0.0f);
  EXPECT_LT(thirdSwing, firstSwing * 0.5f);
}

TEST_F(TweenPunchShake, ShakeStaysWithinItsStrength) {
  GameObject* o = Make("o");
  TweenHandle h = Tweens().ShakePosition(o, {0.5f, 0.2f, 0}, 1.0f, 20);
  while (h) {
    Step(1, 1.0f / 60.0f);
    const glm::vec3 p = o->GetTransform().LocalPosition();
    // The strength bounds each axis by itself, 0.5 on x and 0.2 on y, with a little room for float
    // rounding. The z strength is 0, so that axis may not move at all.
    EXPECT_LE(std::fabs(p.x), 0.5f + 1e-5f);
    EXPECT_LE(std::fabs(p.y), 0.2f + 1e-5f);
    EXPECT_EQ(p.z, 0.0f);
  }
}

// Builds a new engine for each call, so every trace starts from its seed and no random state
// carries over. The positions are copied out because the object goes away with the engine. Forty
// frames outlast the half-second shake, so the trace includes its end.
std::vector<glm::vec3> ShakeTrace(uint64_t seed) {
  Engine engine(QuietOptions(seed));
  GameObject* o = engine.GetScene().CreateObject("shaken");
  engine.Tweens().ShakePosition(o, {1, 1, 0}, 0.5f, 10);
  std::vector<glm::vec3> trace;
  for (int i = 0; i < 40; ++i) {
    engine.Step(1.0f / 60.0f);
    trace.push_back(o->GetTransform().LocalPosition());
  }
  return trace;
}

TEST(TweenShakeSeed, SameSeedSameShake) {
  EXPECT_EQ(ShakeTrace(7), ShakeTrace(7));
  EXPECT_NE(ShakeTrace(7), ShakeTrace(8));
}

class TweenRotation : public TweenFixture {};

// One turn about z with a linear curve. halfwayZ is the angle after half the time, which tells the
// two directions apart where the end angle alone could not.
struct RotateCase {
  const char* name;
  float startZ;
  float endZ;
  bool relative;
  float halfwayZ;  // as read back, in [0, 360)
};

TEST_F(TweenRotation, TurnsTheShortWayUnlessRelative) {
  // From 350 to 10 the short way is +20 degrees, so halfway is 360, read as 0. From 0 to 270 it is
  // -90, so halfway is -45, read as 315. The relative row must really turn through 360 and pass
  // 180; shortened, it would not move.
  const RotateCase cases[] = {
      {"AcrossZero", 350, 10, false, 0},
      {"AcrossZeroBackwards", 10, -10, false, 0},
      {"Plain", 30, 90, false, 60},
      {"LongWayAroundIsShortened", 0, 270, false, 315},
      {"RelativeFullTurn", 0, 360, true, 180},
  };
  for (const RotateCase& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* o = Make(c.name);
    o->GetTransform().SetLocalEulerAngles({0, 0, c.startZ});
    TweenHandle h = Tweens().LocalRotate(o, {0, 0, c.endZ}, 1.0f).SetEase(Ease::Linear).SetRelative(c.relative);
    Step(3);
    float z = o->GetTransform().LocalEulerAngles().z;
    // Wraps the difference into -180 to 180 so that angles on both sides of zero compare as close.
    // With z = 359.99 and an expected 0, the fmod gives 179.99 and the result is -0.01, not
    // 359.99.
    EXPECT_NEAR(std::fmod(z + 360.0f - c.halfwayZ + 180.0f, 360.0f) - 180.0f, 0.0f, 1e-2f) << "z = " << z;
    Step(2);
    EXPECT_FALSE(h);
  }
}

TEST_F(TweenRotation, WorldRotationUnderARotatedParent) {
  GameObject* parent = Make("parent");
  parent->GetTransform().SetLocalEulerAngles({0, 0, 90});
  GameObject* child = engine.GetScene().CreateObject("child", parent);
  Tweens().Rotate(child, {0, 0, 120}, 0.5f);
  Step(3);
  // Rotate aims at a world angle: under a parent turned by 90, a world angle of 120 leaves 30 for
  // the child's own rotation.
  EXPECT_NEAR(child->GetTransform().EulerAngles().z, 120.0f, 1e-3f);
  EXPECT_NEAR(child->GetTransform().LocalEulerAngles().z, 30.0f, 1e-3f);
}

class TweenColor : public TweenFixture {};

TEST_F(TweenColor, FadeTouchesAlphaOnlyAndColorAllChannels) {
  GameObject* o = Make("o");
  auto* fading = o->AddComponent<Tint>();
  // This Tint keeps its starting colour, which the checks below take to be opaque white: halfway,
  // green is 0.5 on its way to 0, and alpha is 0.75 between 1 and 0.5.
  auto* tinted = Make("p")->AddComponent<Tint>();
  fading->color = {0.2f, 0.4f, 0.6f, 1.0f};
  Tweens().Fade(fading, 0.0f, 1.0f).SetEase(Ease::Linear);
  Tweens().Color(tinted, {1, 0, 0, 0.5f}, 1.0f).SetEase(Ease::Linear);
  Step(3);
  EXPECT_EQ(fading->color.r, 0.2f);
  EXPECT_EQ(fading->color.b, 0.6f);
  EXPECT_FLOAT_EQ(fading->color.a, 0.5f);
  EXPECT_FLOAT_EQ(tinted->color.g, 0.5f);
  EXPECT_FLOAT_EQ(tinted->color.a, 0.75f);
  Step(2);
  // Exact equality at the end also shows that the fade left red, green and blue as they were.
  EXPECT_EQ(fading->color, (Color{0.2f, 0.4f, 0.6f, 0.0f}));
  EXPECT_EQ(tinted->color, (Color{1, 0, 0, 0.5f}));
}

TEST_F(TweenColor, ValueAndCustomTweensOfEveryKind) {
  // The getters and setters below capture these locals by reference, so the locals must live as
  // long as the tweens are stepped.
  float f = 0;
  glm::vec2 v2{0};
  Color c = Color::Black();
  std::vector<float> values;
  Tweens().Value(10, 20, 1.0f, [&](float v) { values.push_back(v); }).SetEase(Ease::Linear);
  Tweens().To([&] { return f; }, [&](float v) { f = v; }, 4.0f, 1.0f).SetEase(Ease::Linear);
  Tweens().To([&] { return v2; }, [&](const glm::vec2& v) { v2 = v; }, glm::vec2(2, 4), 1.0f).SetEase(Ease::Linear);
  Tweens().To([&] { return c; }, [&](const Color& v) { c = v; }, Color::White(), 1.0f).SetEase(Ease::Linear);
  Step(3);
  EXPECT_EQ(f, 2.0f);
  EXPECT_EQ(v2, glm::vec2(1, 2));
  // Black and white are both opaque, so alpha stays at 1 while the other channels reach half.
  EXPECT_EQ(c, (Color{0.5f, 0.5f, 0.5f, 1.0f}));
  Step(2);
  // The setter also runs in the first frame, so five frames give five values starting with 10
  // itself.
  EXPECT_EQ(values, (std::vector<float>{10, 12.5f, 15, 17.5f, 20}));
  EXPECT_EQ(f, 4.0f);
}

}  // namespace
}  // namespace yoink
