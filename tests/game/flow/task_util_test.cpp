// Delayed actions on routines hosted by a component in a real headless scene: when
// they fire, the time scale, and hosts that go away first.

#include "game/flow/task_util.h"

#include "engine/core/engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace yoink {
namespace {

class DelayHost : public Component {
  YOINK_COMPONENT(DelayHost)
};

// 1/8 s frames keep the time sums exact, so "fires on frame N" is exact too.
constexpr float kFrame = 0.125f;

class TaskUtilTest : public ::testing::Test {
 protected:
  TaskUtilTest() : engine_(Quiet()) { SetUpHost(); }
  // A fresh Root/Host pair to hang delays on.
  void SetUpHost() {
    root_ = engine_.GetScene().CreateObject("Root");
    hostObject_ = engine_.GetScene().CreateObject("Host", root_);
    host_ = hostObject_->AddComponent<DelayHost>();
    engine_.Step(kFrame);
  }
  static EngineOptions Quiet() {
    EngineOptions o;
    o.logToStderr = false;
    return o;
  }
  // Steps frames until `fired` or `maxFrames`; the number of frames stepped.
  int StepUntil(const bool& fired, int maxFrames) {
    int n = 0;
    while (!fired && n < maxFrames) {
      engine_.Step(kFrame);
      ++n;
    }
    return n;
  }

  Engine engine_;
  GameObject* root_ = nullptr;
  GameObject* hostObject_ = nullptr;
  DelayHost* host_ = nullptr;
};

TEST_F(TaskUtilTest, NeverRunsInsideTheCallEvenAtZeroSeconds) {
  for (float time : {0.0f, -1.0f, std::nanf("")}) {
    bool fired = false;
    RoutineHandle h = TaskUtil::Delay(host_, [&] { fired = true; }, time);
    EXPECT_TRUE(h);
    EXPECT_FALSE(fired) << time;
    engine_.Step(kFrame);
    EXPECT_TRUE(fired) << time;
    EXPECT_FALSE(engine_.GetRoutines().IsRunning(h));
  }
  // The routine on its own, started by hand, behaves the same.
  bool fired = false;
  host_->StartRoutine(TaskUtil::IEDelay(0.0f, [&] { fired = true; }));
  EXPECT_FALSE(fired);
  engine_.Step(kFrame);
  EXPECT_TRUE(fired);
}

TEST_F(TaskUtilTest, FiresOnceTheScaledTimeHasPassed) {
  struct Case {
    float timeScale;
    float delay;
    int frames;  // frames stepped until it fires
  };
  const Case cases[] = {{1.0f, 1.0f, 8}, {0.5f, 1.0f, 16}, {2.0f, 1.0f, 4}, {1.0f, 0.3f, 3}};
  for (const auto& c : cases) {
    engine_.GetTime().timeScale = c.timeScale;
    bool fired = false;
    int calls = 0;
    TaskUtil::Delay(host_, [&] { fired = true; ++calls; }, c.delay);
    EXPECT_EQ(StepUntil(fired, 100), c.frames) << "scale " << c.timeScale << " delay " << c.delay;
    engine_.Run(1.0f, kFrame);
    EXPECT_EQ(calls, 1);
  }
}

TEST_F(TaskUtilTest, WaitsForeverWhileTimeIsStopped) {
  engine_.GetTime().timeScale = 0.0f;
  bool fired = false;
  TaskUtil::Delay(host_, [&] { fired = true; }, 0.5f);
  engine_.Run(3.0f, kFrame);
  EXPECT_FALSE(fired);
  engine_.GetTime().timeScale = 1.0f;
  EXPECT_EQ(StepUntil(fired, 100), 4);
}

TEST_F(TaskUtilTest, NeverRunsOnceTheHostGoesFirst) {
  struct Case {
    const char* what;
    std::function<void()> leave;
  };
  const Case cases[] = {
      {"object deactivated", [this] { hostObject_->SetActive(false); }},
      {"parent deactivated", [this] { root_->SetActive(false); }},
      {"deactivated and back", [this] { hostObject_->SetActive(false); hostObject_->SetActive(true); }},
      {"object destroyed", [this] { engine_.GetScene().Destroy(hostObject_); }},
      {"parent destroyed", [this] { engine_.GetScene().Destroy(root_); }},
      {"component destroyed", [this] { engine_.GetScene().Destroy(host_); }},
  };
  for (const auto& c : cases) {
    SetUpHost();
    bool early = false, late = false;
    TaskUtil::Delay(host_, [&] { early = true; }, 0.5f);
    TaskUtil::Delay(host_, [&] { late = true; }, 1.0f);
    engine_.Run(0.375f, kFrame);
    // The 0.5 s wait is up in the next frame, before the end-of-frame flush that
    // removes a destroyed object: it must still not fire.
    c.leave();
    engine_.Run(2.0f, kFrame);
    EXPECT_FALSE(early) << c.what;
    EXPECT_FALSE(late) << c.what;
  }
}

TEST_F(TaskUtilTest, NoHostOrAnInactiveHostStartsNothing) {
  bool fired = false;
  EXPECT_FALSE(TaskUtil::Delay(nullptr, [&] { fired = true; }, 0.0f));
  hostObject_->SetActive(false);
  EXPECT_FALSE(TaskUtil::Delay(host_, [&] { fired = true; }, 0.0f));
  hostObject_->SetActive(true);
  // Destroy only takes effect at the end of a frame; until then the host is already gone.
  engine_.GetScene().Destroy(hostObject_);
  EXPECT_FALSE(TaskUtil::Delay(host_, [&] { fired = true; }, 0.0f));
  SetUpHost();
  engine_.GetScene().Destroy(root_);
  EXPECT_FALSE(TaskUtil::Delay(host_, [&] { fired = true; }, 0.0f));
  engine_.Run(1.0f, kFrame);
  EXPECT_FALSE(fired);
}

TEST_F(TaskUtilTest, AnEmptyActionOnlyWaits) {
  RoutineHandle h = TaskUtil::Delay(host_, nullptr, 0.25f);
  ASSERT_TRUE(h);
  engine_.Step(kFrame);
  EXPECT_TRUE(engine_.GetRoutines().IsRunning(h));
  engine_.Step(kFrame);
  EXPECT_FALSE(engine_.GetRoutines().IsRunning(h));
}

}  // namespace
}  // namespace yoink
