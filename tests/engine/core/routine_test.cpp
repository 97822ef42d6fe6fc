// Routines and invokes: when their steps run, and that they die with their host.

#include "engine/core/engine.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace yoink {
namespace {

// Runs coroutines and named invokes on a host component in frames of 0.1 s and checks in which
// frame each step happens. The routines append marks to a log owned by the test, which reads their
// progress from it. Stepping the engine resumes them; deactivating the host ends its routines but
// leaves its invokes running, while destroying it drops both.
class Host : public Component {
  YOINK_COMPONENT(Host)
 public:
  int pings = 0;
  static void Describe(TypeBuilder<Host>& t) { t.Method("Ping", &Host::Ping); }
  void Ping() { ++pings; }
};

EngineOptions Quiet() {
  EngineOptions o;
  o.logToStderr = false;
  return o;
}

constexpr float kFrame = 0.1f;

// The coroutine keeps a reference to the log, not a copy, so the vector must still exist whenever
// the routine is resumed.
Routine Steps(std::vector<std::string>& log, float seconds) {
  log.push_back("first");
  co_await WaitSeconds{seconds};
  log.push_back("after-wait");
  co_await WaitFrame{};
  log.push_back("after-frame");
}

Routine Child(std::vector<std::string>& log) {
  log.push_back("child-start");
  co_await WaitFrame{};
  log.push_back("child-end");
}

Routine Parent(std::vector<std::string>& log) {
  log.push_back("parent-start");
  co_await Child(log);
  log.push_back("parent-end");
}

Routine Throws() {
  co_await WaitFrame{};
  // The throw comes after a wait, so it happens while the engine steps the routine and not inside
  // StartRoutine.
  throw std::runtime_error("boom");
}

struct RoutineTest : ::testing::Test {
  Engine engine{Quiet()};
  // Members are initialised in the order they are declared, so engine must stay above host.
  Host* host = engine.GetScene().CreateObject("host")->AddComponent<Host>();
  std::vector<std::string> log;
};

TEST_F(RoutineTest, RunsToFirstWaitInsideTheCallAndResumesOnLaterFrames) {
  host->StartRoutine(Steps(log, 0.0f));
  EXPECT_EQ(log, (std::vector<std::string>{"first"})) << "a zero wait still leaves the call";
  engine.Step(kFrame);
  EXPECT_EQ(log.back(), "after-wait");
  engine.Step(kFrame);
  EXPECT_EQ(log.back(), "after-frame");
}

TEST_F(RoutineTest, WaitSecondsFollowsTheTimeScale) {
  struct Case {
    float timeScale;
    int framesBeforeWake;  // frames of 0.1 s after which a 0.3 s wait is over
  };
  // At full scale 0.3 s is three frames of 0.1 s; at half scale a frame adds only 0.05 s, so it
  // takes six.
  for (Case c : {Case{1.0f, 3}, Case{0.5f, 6}}) {
    Engine e(Quiet());
    Host* h = e.GetScene().CreateObject("h")->AddComponent<Host>();
    std::vector<std::string> l;
    e.GetTime().timeScale = c.timeScale;
    h->StartRoutine(Steps(l, 0.3f));
    // Counting from 1 stops one frame short, after two or five frames, where the wait must still
    // be pending.
    for (int i = 1; i < c.framesBeforeWake; ++i) e.Step(kFrame);
    EXPECT_EQ(l.size(), 1u) << "scale " << c.timeScale;
    e.Step(kFrame);
    EXPECT_EQ(l.back(), "after-wait") << "scale " << c.timeScale;
  }
}

TEST_F(RoutineTest, StopsWhenHostIsDeactivatedOrDestroyed) {
  for (bool destroy : {false, true}) {
    Engine e(Quiet());
    Host* h = e.GetScene().CreateObject("h")->AddComponent<Host>();
    std::vector<std::string> l;
    RoutineHandle r = h->StartRoutine(Steps(l, 0.1f));
    if (destroy)
      e.GetScene().Destroy(&h->Object());
    else
      h->Object().SetActive(false);
    // Ten frames are far more than the 0.1 s wait needs, so a routine that had survived would have
    // logged again.
    e.Run(1.0f, kFrame);
    EXPECT_EQ(l, (std::vector<std::string>{"first"})) << (destroy ? "destroyed" : "deactivated");
    EXPECT_FALSE(e.GetRoutines().IsRunning(r));
    if (!destroy) {
      h->Object().SetActive(true);
      e.Run(1.0f, kFrame);
      EXPECT_EQ(l.size(), 1u) << "reactivation restarts nothing";
    }
  }
}

TEST_F(RoutineTest, AwaitedChildRunsAtOnceAndResumesItsParent) {
  host->StartRoutine(Parent(log));
  EXPECT_EQ(log, (std::vector<std::string>{"parent-start", "child-start"}));
  // The child ends and its parent goes on within the same step, with no extra frame between them.
  engine.Step(kFrame);
  EXPECT_EQ(log, (std::vector<std::string>{"parent-start", "child-start", "child-end", "parent-end"}));
  EXPECT_EQ(engine.GetRoutines().Count(), 0u);
}

TEST_F(RoutineTest, ExceptionIsLoggedAndEndsOnlyThatRoutine) {
  LogCapture capture(engine.GetLog());
  host->StartRoutine(Throws());
  host->StartRoutine(Steps(log, 0.0f));
  engine.Run(0.5f, kFrame);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "boom"));
  EXPECT_EQ(log.back(), "after-frame");
  EXPECT_EQ(engine.GetRoutines().Count(), 0u);
}

TEST_F(RoutineTest, InvokeRunsLaterAndRepeatsUntilCancelled) {
  host->Invoke("Ping", 0.0f);
  EXPECT_EQ(host->pings, 0) << "never inside the call";
  engine.Step(kFrame);
  EXPECT_EQ(host->pings, 1);

  host->InvokeRepeating("Ping", 0.25f, 0.5f);
  // The count was 1 and three calls make it 4. The next is due at +1.75, inside the following half
  // second, and makes 5; the cancel comes before the one at +2.25.
  engine.Run(1.3f, kFrame);  // due at +0.25, +0.75, +1.25
  EXPECT_EQ(host->pings, 4);
  host->Object().SetActive(false);
  engine.Run(0.5f, kFrame);
  EXPECT_EQ(host->pings, 5) << "deactivation does not cancel an invoke";
  host->CancelInvoke("Ping");
  engine.Run(2.0f, kFrame);
  EXPECT_EQ(host->pings, 5);
}

TEST_F(RoutineTest, InvokeOfUnknownMethodIsLoggedAndDestroyedTargetIsDropped) {
  LogCapture capture(engine.GetLog());
  host->Invoke("Nope", 0.1f);
  // The error is there before any frame has run, so the name is looked up in the Invoke call
  // itself.
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "Nope"));
  host->Invoke("Ping", 0.2f);
  engine.GetScene().Destroy(&host->Object());
  engine.Run(1.0f, kFrame);
  EXPECT_EQ(engine.GetInvoker().Count(), 0u);
}

}  // namespace
}  // namespace yoink
