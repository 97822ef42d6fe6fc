// The frame driver: how many fixed steps a frame runs, time scale, and stalls.

#include "engine/core/engine.h"

#include <gtest/gtest.h>

namespace yoink {
namespace {

// Steps an engine with chosen time scales and frame lengths, then checks how many fixed steps ran
// and what the clocks show. The component counts its fixed updates and keeps the delta it saw
// there, which the table of cases is compared with.
class FixedCounter : public Component {
  YOINK_COMPONENT(FixedCounter)
 public:
  int fixed = 0;
  float lastFixedDelta = 0;
  void FixedUpdate() override {
    ++fixed;
    // Inside a fixed step the engine's delta is the fixed length, 0.02 here, not the frame's.
    lastFixedDelta = GetEngine().GetTime().deltaTime;
  }
};

struct Case {
  const char* name;
  float timeScale;
  float frameDelta;
  int frames;
  int expectedFixedSteps;
};

TEST(FrameDriver, FixedStepsFollowScaledTime) {
  // Sixty frames of 1/60 s make one second, which holds 50 steps of 0.02 s; at half scale 25 fit.
  for (const Case& c : {Case{"60 fps at 50 Hz physics", 1.0f, 1.0f / 60.0f, 60, 50},
                        Case{"paused", 0.0f, 1.0f / 60.0f, 60, 0},
                        Case{"slow motion", 0.5f, 1.0f / 60.0f, 60, 25},
                        Case{"a stall is capped", 1.0f, 5.0f, 1, 8}}) {
    EngineOptions o;
    o.logToStderr = false;
    o.fixedDeltaTime = 0.02f;
    Engine engine(o);
    auto* counter = engine.GetScene().CreateObject("c")->AddComponent<FixedCounter>();
    engine.GetTime().timeScale = c.timeScale;
    for (int i = 0; i < c.frames; ++i) engine.Step(c.frameDelta);
    EXPECT_EQ(counter->fixed, c.expectedFixedSteps) << c.name;
    if (counter->fixed) {
      EXPECT_FLOAT_EQ(counter->lastFixedDelta, 0.02f) << c.name;
    }
  }
}

TEST(FrameDriver, ScaledAndUnscaledClocks) {
  EngineOptions o;
  o.logToStderr = false;
  Engine engine(o);
  engine.GetTime().timeScale = 0.0f;
  // Ten frames pass at scale zero; the Step below is the eleventh and adds 0.1 * 2 = 0.2 to game
  // time.
  engine.Run(1.0f, 0.1f);
  EXPECT_NEAR(engine.GetTime().unscaledTime, 1.0, 1e-5);
  EXPECT_EQ(engine.GetTime().time, 0.0);
  engine.GetTime().timeScale = 2.0f;
  engine.Step(0.1f);
  EXPECT_NEAR(engine.GetTime().time, 0.2, 1e-6);
  EXPECT_EQ(engine.GetTime().frameCount, 11u);
  engine.Step(10.0f);
  // The cap comes before the scale: 1/3 s * 2 = 2/3 s.
  EXPECT_NEAR(engine.GetTime().deltaTime, 2.0f / 3.0f, 1e-5) << "a long stall advances the game by a third of a second at most";
}

}  // namespace
}  // namespace yoink
