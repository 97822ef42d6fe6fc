// Utility::Delay: a delayed call on the tween clock that belongs to no object.

#include "game/flow/utility.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/tween/tween_manager.h"

namespace yoink {
namespace {

// Asks for a delayed call when it starts, then may be destroyed before it comes.
class DelayAsker : public Component {
  YOINK_COMPONENT(DelayAsker)

 public:
  int* fired = nullptr;
  void Start() override {
    handle = Utility::Delay(GetEngine().Tweens(), [counter = fired] { ++*counter; }, 0.5f);
  }
  TweenHandle handle;
};

// Quarter-second frames keep the sums exact, so "fires on frame N" is exact too.
constexpr float kFrame = 0.25f;

class UtilityDelay : public ::testing::Test {
 protected:
  UtilityDelay() : engine(Quiet()) {}
  static EngineOptions Quiet() {
    EngineOptions o;
    o.logToStderr = false;
    return o;
  }
  // Frames stepped until `fired` turned positive (or `maxFrames`).
  int StepUntilFired(int maxFrames = 40) {
    int n = 0;
    while (fired == 0 && n < maxFrames) {
      engine.Step(kFrame);
      ++n;
    }
    return n;
  }
  Engine engine;
  int fired = 0;
};

TEST_F(UtilityDelay, FiresOnceAfterItsTimeAndNeverInsideTheCall) {
  struct Case {
    const char* name;
    float time;
    int frame;  // the frame that fires: the calling frame's tween phase is elapsed 0
  };
  for (const Case& c : {Case{"HalfSecond", 0.5f, 3}, Case{"Zero", 0.0f, 1}}) {
    SCOPED_TRACE(c.name);
    fired = 0;
    TweenHandle h = Utility::Delay(engine.Tweens(), [this] { ++fired; }, c.time);
    EXPECT_EQ(fired, 0);
    EXPECT_TRUE(h);
    EXPECT_EQ(StepUntilFired(), c.frame);
    EXPECT_FALSE(h);
    for (int i = 0; i < 8; ++i) engine.Step(kFrame);
    EXPECT_EQ(fired, 1);
  }
}

TEST_F(UtilityDelay, SurvivesTheObjectThatAskedForIt) {
  GameObject* asker = engine.GetScene().CreateObject("asker");
  asker->AddComponent<DelayAsker>()->fired = &fired;
  engine.Step(kFrame);  // Start asks for the delay
  engine.GetScene().Destroy(asker);
  EXPECT_EQ(StepUntilFired(), 2);
  EXPECT_EQ(fired, 1);
}

TEST_F(UtilityDelay, FollowsTheGameClock) {
  engine.GetTime().timeScale = 0;
  Utility::Delay(engine.Tweens(), [this] { ++fired; }, 0.25f);
  EXPECT_EQ(StepUntilFired(8), 8);
  EXPECT_EQ(fired, 0);
  engine.GetTime().timeScale = 1;
  EXPECT_EQ(StepUntilFired(), 1);
}

TEST_F(UtilityDelay, CancelledByKillingItsHandleOrAllTweens) {
  TweenHandle byHandle = Utility::Delay(engine.Tweens(), [this] { ++fired; }, 0.5f);
  Utility::Delay(engine.Tweens(), [this] { ++fired; }, 1.0f);
  engine.Step(kFrame);
  byHandle.Kill();
  engine.Step(kFrame);
  engine.Tweens().KillAll();
  for (int i = 0; i < 8; ++i) engine.Step(kFrame);
  EXPECT_EQ(fired, 0);
}

TEST_F(UtilityDelay, EmptyCallbackIsAllowed) {
  TweenHandle h = Utility::Delay(engine.Tweens(), nullptr, 0.25f);
  engine.Step(kFrame);
  engine.Step(kFrame);
  EXPECT_FALSE(h);
}

}  // namespace
}  // namespace yoink
