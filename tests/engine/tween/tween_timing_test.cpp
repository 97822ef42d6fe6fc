// When tweens step: the creating frame, delays, loops, unscaled time, and the
// calls that jump (Complete, Kill, Restart, Pause).

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "tests/engine/tween/tween_test_util.h"

namespace yoink {
namespace {

using tween_test::FrameHook;
using tween_test::TweenFixture;

// The tests create single tweens, move the engine on a quarter second at a time and compare x,
// callback counts and handle state with values worked out by hand. The first tween phase after
// creation applies elapsed 0, so frame i shows 0.25 * i seconds and a 1 s tween needs five frames
// to finish. Where the order inside a frame matters, a FrameHook creates the tween in Update,
// before the tween phase, and reads the result in LateUpdate, after it. Easing is set to linear
// where a value on the way is checked.
class TweenTiming : public TweenFixture {};

// Created in Update: that frame's tween phase applies elapsed 0, LateUpdate of the
// same frame sees it, and it completes in the frame where elapsed reaches 1 s.
TEST_F(TweenTiming, ClockStartsInTheCreatingFrame) {
  GameObject* o = Make("o", {2, 0, 0});
  auto* hook = o->AddComponent<FrameHook>();
  int completions = 0;
  std::vector<float> seenInLateUpdate;
  bool created = false;
  hook->update = [&] {
    // Update runs every frame, so without this guard each of the six frames would add another
    // tween on the same object.
    if (created) return;
    created = true;
    Tweens().LocalMoveX(o, 6, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    EXPECT_EQ(X(o), 2.0f);  // nothing happens inside the creating call
  };
  hook->lateUpdate = [&] { seenInLateUpdate.push_back(X(o)); };
  Step(6);
  // From 2 to 6 in 1 s is one unit a frame; the end is reached in frame 4, and frame 5 shows that
  // it holds.
  EXPECT_EQ(seenInLateUpdate, (std::vector<float>{2, 3, 4, 5, 6, 6}));
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTiming, ZeroSecondTweenCompletesInTheTweenPhaseOfItsFrame) {
  GameObject* o = Make("o");
  auto* hook = o->AddComponent<FrameHook>();
  bool completed = false;
  bool completedInLateUpdate = false;
  hook->update = [&] {
    TweenHandle h = Tweens().LocalMoveX(o, 5, 0.0f).OnComplete([&] { completed = true; });
    // A duration of zero does not make the creating call finish the tween: it is still playing,
    // with x untouched, until the tween phase.
    EXPECT_FALSE(completed);
    EXPECT_EQ(X(o), 0.0f);
    EXPECT_TRUE(h.IsPlaying());
  };
  // Both halves must hold in the same frame: the callback has fired and the end value is already
  // on the object.
  hook->lateUpdate = [&] { completedInLateUpdate = completed && X(o) == 5.0f; };
  Step();
  EXPECT_TRUE(completedInLateUpdate);
}

TEST_F(TweenTiming, DelayHoldsTheStartThenPlaysTheFullDuration) {
  GameObject* o = Make("o", {1, 0, 0});
  int starts = 0;
  TweenHandle h = Tweens().LocalMoveX(o, 5, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f).OnStart([&] { ++starts; });
  const std::vector<float> expected = {1, 1, 1, 2, 3, 4, 5};  // elapsed 0, 0.25, ... 1.5
  for (size_t i = 0; i < expected.size(); ++i) {
    Step();
    EXPECT_EQ(X(o), expected[i]) << "frame " << i;
    // The start callback waits for the delay to run out: frame 2 is at 0.5 s, where play begins
    // with x still at 1.
    EXPECT_EQ(starts, i >= 2 ? 1 : 0) << "frame " << i;
  }
  EXPECT_FALSE(h);
}

struct LoopCase {
  const char* name;
  int loops;
  LoopType type;
  float duration;
  std::vector<float> values;  // x after each quarter second, from elapsed 0
  // Loops finished by the last listed frame. Endless lists 13 frames, elapsed 0 to 3 s, which
  // makes 3 loops of 1 s.
  int stepCompletions;
  bool completes;
};

// x from 0 to 4, linear.
TEST_F(TweenTiming, LoopsPlayByTheirType) {
  // Restart shows the new loop's start on the boundary, so 4 appears only at the very end. Yoyo
  // turns round there, so an even count ends at 0 and an odd one at 4. Incremental goes on from
  // where the last loop ended, reaching 8 after two.
  const LoopCase cases[] = {
      {"Restart", 2, LoopType::Restart, 1.0f, {0, 1, 2, 3, 0, 1, 2, 3, 4, 4}, 2, true},
      {"Yoyo", 2, LoopType::Yoyo, 1.0f, {0, 1, 2, 3, 4, 3, 2, 1, 0, 0}, 2, true},
      {"YoyoOdd", 3, LoopType::Yoyo, 0.5f, {0, 2, 4, 2, 0, 2, 4, 4}, 3, true},
      {"Incremental", 2, LoopType::Incremental, 1.0f, {0, 1, 2, 3, 4, 5, 6, 7, 8, 8}, 2, true},
      {"Endless", -1, LoopType::Restart, 1.0f, {0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0}, 3, false},
  };
  for (const LoopCase& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* o = Make(c.name);
    int steps = 0, completions = 0;
    TweenHandle h = Tweens()
                        .LocalMoveX(o, 4, c.duration)
                        .SetEase(Ease::Linear)
                        .SetLoops(c.loops, c.type)
                        .OnStepComplete([&] { ++steps; })
                        .OnComplete([&] { ++completions; });
    for (size_t i = 0; i < c.values.size(); ++i) {
      Step();
      EXPECT_FLOAT_EQ(X(o), c.values[i]) << "frame " << i;
    }
    EXPECT_EQ(steps, c.stepCompletions);
    EXPECT_EQ(completions, c.completes ? 1 : 0);
    EXPECT_EQ(static_cast<bool>(h), !c.completes);
    // The endless tween is still alive here and its callbacks refer to this pass's counters, so it
    // has to go before they leave scope.
    h.Kill();
  }
}

TEST_F(TweenTiming, UnscaledTweensRunWhileTheGameIsPaused) {
  GameObject* popup = Make("popup");
  GameObject* world = Make("world");
  engine.GetTime().timeScale = 0;
  bool popupDone = false;
  Tweens().Scale(popup, 2.0f, 0.5f).SetUpdate(true).OnComplete([&] { popupDone = true; });
  Tweens().LocalMoveX(world, 5, 0.5f);
  // Three frames take the unscaled clock to 0.5 s, the popup's full duration, while scaled time
  // stands still.
  Step(3);
  EXPECT_TRUE(popupDone);
  EXPECT_EQ(popup->GetTransform().LocalScale(), glm::vec3(2.0f));
  EXPECT_EQ(X(world), 0.0f);
  engine.GetTime().timeScale = 1;
  Step(3);
  EXPECT_EQ(X(world), 5.0f);
}

TEST_F(TweenTiming, RelativeAndFromChooseTheEnds) {
  GameObject* rel = Make("rel", {2, 0, 0});
  GameObject* from = Make("from", {2, 0, 0});
  // Relative makes the 3 an offset from the starting x: 2 + 3 = 5.
  Tweens().LocalMoveX(rel, 3, 0.5f).SetRelative();
  // From applies at once, even while the delay runs, so the object never shows at 2.
  Tweens().LocalMoveX(from, 2, 0.5f).From(8.0f).SetDelay(0.5f).SetEase(Ease::Linear);
  Step();
  EXPECT_EQ(X(from), 8.0f);
  Step(3);
  // Elapsed is 0.75 s, which is 0.25 s after the delay: halfway from 8 to 2.
  EXPECT_EQ(X(from), 5.0f);
  Step(3);
  EXPECT_EQ(X(rel), 5.0f);
  EXPECT_EQ(X(from), 2.0f);
}

TEST_F(TweenTiming, CompleteAndKillActInsideTheCall) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing; the
    // handle comes in as the argument.
    void (*act)(const TweenHandle&);
    float x;
    int completions;
  };
  const Case cases[] = {
      {"Complete", [](const TweenHandle& h) { h.Complete(); }, 4, 1},
      {"KillCompleting", [](const TweenHandle& h) { h.Kill(true); }, 4, 1},
      {"Kill", [](const TweenHandle& h) { h.Kill(); }, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* o = Make(c.name);
    int completions = 0;
    TweenHandle h = Tweens().LocalMoveX(o, 4, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    Step(2);  // x = 1
    c.act(h);
    EXPECT_EQ(X(o), c.x);
    EXPECT_EQ(completions, c.completions);
    EXPECT_FALSE(h);
    // Two more seconds would outlast the 1 s tween, so a tween that was still alive would show up
    // as a changed x or another completion.
    Step(8);
    EXPECT_EQ(X(o), c.x);
    EXPECT_EQ(completions, c.completions);
  }
}

TEST_F(TweenTiming, RestartRewindsAKeptTweenAndPlaysItAgain) {
  GameObject* o = Make("o");
  int starts = 0, completions = 0;
  TweenHandle h = Tweens()
                      .LocalMoveX(o, 4, 0.5f)
                      .SetEase(Ease::Linear)
                      .SetAutoKill(false)
                      .OnStart([&] { ++starts; })
                      .OnComplete([&] { ++completions; });
  Step(4);
  EXPECT_TRUE(h.IsComplete());
  EXPECT_FALSE(h.IsPlaying());
  h.Restart();
  EXPECT_EQ(X(o), 0.0f);  // rewound inside the call
  EXPECT_TRUE(h.IsPlaying());
  // As after creation, the first frame applies elapsed 0, so two frames bring x only to 2.
  Step(2);
  EXPECT_EQ(X(o), 2.0f);
  Step();
  EXPECT_EQ(X(o), 4.0f);
  EXPECT_EQ(starts, 2);
  EXPECT_EQ(completions, 2);
}

TEST_F(TweenTiming, PauseFreezesTheClock) {
  GameObject* o = Make("o");
  TweenHandle h = Tweens().LocalMoveX(o, 4, 1.0f).SetEase(Ease::Linear);
  Step(3);
  h.Pause();
  Step(4);
  EXPECT_EQ(X(o), 2.0f);
  EXPECT_FLOAT_EQ(h.Elapsed(), 0.5f);
  EXPECT_FALSE(h.IsPlaying());
  h.Play();
  // Unlike a restart, resuming spends no frame on elapsed 0: two frames add the missing 0.5 s.
  Step(2);
  EXPECT_EQ(X(o), 4.0f);
}

TEST_F(TweenTiming, ReportsElapsedAndDuration) {
  GameObject* o = Make("o");
  TweenHandle h = Tweens().LocalMoveX(o, 4, 1.0f).SetLoops(3).SetDelay(0.5f);
  // The total covers all three loops but not the delay; passing false gives the length of one
  // loop.
  EXPECT_FLOAT_EQ(h.Duration(), 3.0f);
  EXPECT_FLOAT_EQ(h.Duration(false), 1.0f);
  Step(9);  // 2 s: 1.5 s played after the delay
  // Of the 1.5 s played, one full loop is behind, which leaves 0.5 s in the second.
  EXPECT_FLOAT_EQ(h.Elapsed(), 1.5f);
  EXPECT_FLOAT_EQ(h.Elapsed(false), 0.5f);
  EXPECT_EQ(h.CompletedLoops(), 1);
  EXPECT_EQ(Tweens().LocalMoveX(o, 1, 1.0f).SetLoops(-1).Duration(), std::numeric_limits<float>::infinity());
}

}  // namespace
}  // namespace yoink
