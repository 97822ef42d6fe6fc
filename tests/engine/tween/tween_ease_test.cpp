// Eased values at chosen instants, checked against the curves' textbook formulas
// (written out here, not taken from the easing library), and the curve names that
// level files use.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <numbers>

#include "engine/core/field_codec.h"
#include "tests/engine/tween/tween_test_util.h"

namespace yoink {
namespace {

using tween_test::TweenFixture;

// Plays tweens on real frames and compares x with the curve formulas, computed here in double
// precision. The table pairs each curve with its formula, and one test samples them all at the
// quarter points of a one-second move. Smaller tests pin the overshoot of the Back curves and the
// default curve. The last test reads curve and loop names from JSON and turns them back into text.
constexpr double kC1 = 1.70158;
// Being one more than kC1 makes the Back curves meet their ends: InBack at t = 1 is kC3 - kC1 = 1.
constexpr double kC3 = kC1 + 1;
constexpr double kPiD = std::numbers::pi;

// Four parabolas of equal steepness, each moved right and up so that they join at height 1. At t =
// 1 / 2.75 the first gives 7.5625 / 7.5625 = 1 and the second gives 0.25 + 0.75 = 1. The last ends
// at t = 1 with 0.015625 + 0.984375 = 1.
double OutBounce(double t) {
  const double n1 = 7.5625, d1 = 2.75;
  if (t < 1 / d1) return n1 * t * t;
  if (t < 2 / d1) {
    t -= 1.5 / d1;
    return n1 * t * t + 0.75;
  }
  if (t < 2.5 / d1) {
    t -= 2.25 / d1;
    return n1 * t * t + 0.9375;
  }
  t -= 2.625 / d1;
  return n1 * t * t + 0.984375;
}

// The formula is a plain function pointer, so a table entry can be a lambda without captures or a
// named function such as OutBounce.
struct EaseCase {
  const char* name;
  Ease ease;
  double (*formula)(double);
};

const EaseCase kEaseCases[] = {
    {"Linear", Ease::Linear, [](double t) { return t; }},
    {"InSine", Ease::InSine, [](double t) { return 1 - std::cos(t * kPiD / 2); }},
    {"OutQuad", Ease::OutQuad, [](double t) { return 1 - (1 - t) * (1 - t); }},
    {"InOutCubic", Ease::InOutCubic,
     [](double t) { return t < 0.5 ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3) / 2; }},
    {"OutExpo", Ease::OutExpo, [](double t) { return 1 - std::pow(2, -10 * t); }},
    {"InBack", Ease::InBack, [](double t) { return kC3 * t * t * t - kC1 * t * t; }},
    {"OutBack", Ease::OutBack, [](double t) { return 1 + kC3 * std::pow(t - 1, 3) + kC1 * std::pow(t - 1, 2); }},
    {"OutElastic", Ease::OutElastic,
     [](double t) { return std::pow(2, -10 * t) * std::sin((t * 10 - 0.75) * (2 * kPiD / 3)) + 1; }},
    {"OutBounce", Ease::OutBounce, OutBounce},
    {"InBounce", Ease::InBounce, [](double t) { return 1 - OutBounce(1 - t); }},
};

class TweenEase : public TweenFixture {};

// A Move of x from 0 to 10 over 1 s, sampled after each quarter second: the
// creating frame is elapsed 0, each later frame adds 0.25 s.
TEST_F(TweenEase, MoveFollowsTheCurveAtChosenInstants) {
  for (const EaseCase& c : kEaseCases) {
    SCOPED_TRACE(c.name);
    // A new object per curve starts at x = 0, untouched by the end position of the curve before.
    GameObject* o = Make(c.name);
    TweenHandle h = Tweens().Move(o, {10, 0, 0}, 1.0f).SetEase(c.ease);
    Step();
    EXPECT_EQ(X(o), 0.0f);
    for (double t : {0.25, 0.5, 0.75}) {
      Step();
      // The tolerance covers the gap between the engine's float position and the double formula.
      EXPECT_NEAR(X(o), 10 * c.formula(t), 1e-4) << "at t = " << t;
    }
    Step();
    // OutExpo shows why the formula is not used here: at t = 1 it gives 1 - 1/1024, which would
    // put x near 9.99.
    EXPECT_EQ(X(o), 10.0f);  // exactly, whatever the curve's rounding
    EXPECT_FALSE(h);
  }
}

TEST_F(TweenEase, BackCurvesOvershootOnTheirSide) {
  GameObject* in = Make("in");
  GameObject* out = Make("out");
  Tweens().LocalMoveX(in, 10, 1.0f).SetEase(Ease::InBack);
  Tweens().LocalMoveX(out, 10, 1.0f).SetEase(Ease::OutBack);
  Step(2);  // t = 0.25
  // InBack at 0.25 is about -0.064, so x is near -0.64. OutBack mirrors it: at 0.75 it is about
  // 1.064, and x is near 10.64.
  EXPECT_LT(X(in), 0.0f);
  Step(2);  // t = 0.75
  EXPECT_GT(X(out), 10.0f);
}

TEST_F(TweenEase, DefaultEaseIsOutQuad) {
  GameObject* o = Make("o");
  Tweens().LocalMoveX(o, 10, 1.0f);
  Step(3);  // t = 0.5
  // OutQuad at the halfway point is 1 - 0.5 * 0.5 = 0.75, where a linear curve would give 5.
  EXPECT_NEAR(X(o), 7.5f, 1e-5);
}

// Level files name curves; a name out of step with its value would ease the wrong way.
TEST(TweenEaseNames, NamesReadAsTheirCurves) {
  struct NoRefs : FieldReader {
    void DeferObject(const std::string&, std::function<void(GameObject*)>) override {}
    void DeferComponent(const std::string&, const TypeInfo&, std::function<void(Component*)>) override {}
  } reader;
  // InOutBounce has to stay the last enumerator for this count to hold. A curve added without its
  // name, or a name without its curve, makes the sizes differ.
  EXPECT_EQ(EnumNames<Ease>::names.size(), static_cast<size_t>(Ease::InOutBounce) + 1);
  const std::pair<const char*, Ease> cases[] = {
      {"Linear", Ease::Linear},       {"InSine", Ease::InSine},         {"OutQuad", Ease::OutQuad},
      {"InOutQuart", Ease::InOutQuart}, {"OutQuint", Ease::OutQuint},   {"InOutExpo", Ease::InOutExpo},
      {"OutCirc", Ease::OutCirc},     {"InBack", Ease::InBack},         {"OutBack", Ease::OutBack},
      {"InOutElastic", Ease::InOutElastic}, {"OutBounce", Ease::OutBounce}, {"InOutBounce", Ease::InOutBounce},
  };
  for (const auto& [name, ease] : cases) {
    Ease read = Ease::Linear;
    // Each name goes both ways, from text to value and back to the same text, so reading and
    // writing cannot drift apart.
    FieldCodec<Ease>::Read(read, nlohmann::json(name), reader);
    EXPECT_EQ(read, ease) << name;
    EXPECT_EQ(FieldCodec<Ease>::Text(ease), name);
  }
  const std::pair<const char*, LoopType> loops[] = {
      {"Restart", LoopType::Restart}, {"Yoyo", LoopType::Yoyo}, {"Incremental", LoopType::Incremental}};
  for (const auto& [name, type] : loops) {
    LoopType read = LoopType::Restart;
    FieldCodec<LoopType>::Read(read, nlohmann::json(name), reader);
    EXPECT_EQ(read, type) << name;
  }
}

}  // namespace
}  // namespace yoink
