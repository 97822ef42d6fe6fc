// Who ends a tween: its target's destruction, kills by target and id, and
// callbacks that create, kill, restart or replace tweens while they run.

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

#include "engine/core/log.h"
#include "tests/engine/tween/tween_test_util.h"

namespace yoink {
namespace {

using tween_test::Tint;
using tween_test::TweenFixture;

class TweenLifetime : public TweenFixture {};

TEST_F(TweenLifetime, TweenDiesQuietlyWithItsTarget) {
  struct Case {
    const char* name;
    bool destroyWholeObject;
  };
  for (const Case& c : {Case{"object", true}, Case{"component", false}}) {
    SCOPED_TRACE(c.name);
    GameObject* o = Make(c.name);
    auto* tint = o->AddComponent<Tint>();
    float value = 0;
    int calls = 0;
    // One tween bound to what it animates, one to a target given by SetTarget.
    TweenHandle fade = Tweens().Fade(tint, 0.0f, 1.0f).OnUpdate([&] { ++calls; }).OnComplete([&] { ++calls; });
    TweenHandle bound = Tweens()
                            .To([&] { return value; }, [&](float v) { value = v; }, 10.0f, 1.0f)
                            .SetTarget(tint)
                            .OnComplete([&] { ++calls; });
    Step(2);
    if (c.destroyWholeObject)
      engine.GetScene().Destroy(o);
    else
      engine.GetScene().Destroy(tint);
    Step();  // the destruction takes effect at the end of this frame
    const float valueAfter = value;
    const int callsAfter = calls;
    EXPECT_FALSE(fade);
    EXPECT_FALSE(bound);
    Step(8);
    EXPECT_EQ(value, valueAfter);
    EXPECT_EQ(calls, callsAfter);
    EXPECT_EQ(Tweens().LiveCount(), 0);
  }
}

// A level reloaded from a tween callback takes its objects down at once, while
// tweens later in the same phase and in the same sequence still point at them.
TEST_F(TweenLifetime, SceneClearedFromACallbackMidPhase) {
  GameObject* a = Make("a");
  GameObject* b = Make("b");
  auto* tint = b->AddComponent<Tint>();
  int later = 0;
  Tweens()
      .Sequence()
      .AppendCallback([&] { engine.GetScene().Clear(); })
      .Append(Tweens().LocalMoveX(a, 4, 0.5f).OnStart([&] { ++later; }))
      .AppendCallback([&] { ++later; });
  Tweens().Fade(tint, 0.0f, 0.5f).OnUpdate([&] { ++later; });
  Tweens().Scale(b, 3.0f, 0.5f).OnUpdate([&] { ++later; });
  Step(4);
  EXPECT_EQ(later, 1);  // only the sequence's own last callback: nothing touched the dead objects
  EXPECT_EQ(Tweens().LiveCount(), 0);
}

TEST_F(TweenLifetime, KillTargetStopsOnlyThatTargetsTweens) {
  GameObject* a = Make("a");
  GameObject* b = Make("b");
  int completions = 0;
  Tweens().LocalMoveX(a, 4, 1.0f).OnComplete([&] { ++completions; });
  Tweens().Scale(a, 2.0f, 1.0f).OnComplete([&] { ++completions; });
  Tweens().LocalMoveX(b, 4, 1.0f);
  Step(2);
  const float ax = X(a);
  EXPECT_EQ(Tweens().KillTarget(a), 2);
  Step(6);
  EXPECT_EQ(X(a), ax);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(X(b), 4.0f);

  // Completing: the end values are set and OnComplete runs.
  Tweens().LocalMoveX(a, 7, 1.0f).OnComplete([&] { ++completions; });
  Step();
  EXPECT_EQ(Tweens().KillTarget(a, true), 1);
  EXPECT_EQ(X(a), 7.0f);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenLifetime, KillTargetReachesIntoSequences) {
  GameObject* a = Make("a");
  GameObject* b = Make("b");
  bool ended = false;
  SequenceHandle s = Tweens()
                         .Sequence()
                         .Append(Tweens().LocalMoveX(a, 4, 1.0f))
                         .Join(Tweens().LocalMoveX(b, 4, 1.0f))
                         .AppendCallback([&] { ended = true; });
  Step(2);
  EXPECT_EQ(Tweens().KillTarget(a), 1);
  const float ax = X(a);
  Step(4);
  EXPECT_EQ(X(a), ax);
  EXPECT_EQ(X(b), 4.0f);
  EXPECT_TRUE(ended);
  EXPECT_FALSE(s);
}

TEST_F(TweenLifetime, KillByIdAndControlById) {
  GameObject* o = Make("o");
  TweenHandle byName = Tweens().LocalMoveX(o, 4, 1.0f).SetId("pulse");
  TweenHandle byNumber = Tweens().LocalMoveY(o, 4, 1.0f).SetId(7);
  TweenHandle plain = Tweens().LocalMoveZ(o, 4, 1.0f);
  EXPECT_EQ(Tweens().Pause("pulse"), 1);
  EXPECT_FALSE(byName.IsPlaying());
  EXPECT_EQ(Tweens().Play("pulse"), 1);
  EXPECT_TRUE(byName.IsPlaying());
  EXPECT_EQ(Tweens().Pause(""), 0);  // an empty id names nothing
  EXPECT_EQ(Tweens().KillById(7), 1);
  EXPECT_EQ(Tweens().KillById("pulse"), 1);
  EXPECT_FALSE(byName);
  EXPECT_FALSE(byNumber);
  EXPECT_TRUE(plain);
  EXPECT_EQ(Tweens().LiveCount(), 1);
  EXPECT_EQ(Tweens().KillAll(), 1);
  EXPECT_EQ(Tweens().LiveCount(), 0);
}

// A handle to a dead tween stays dead when its slot is reused by a new tween.
TEST_F(TweenLifetime, StaleHandleDoesNotReachARecycledSlot) {
  GameObject* o = Make("o");
  TweenHandle old = Tweens().LocalMoveX(o, 4, 1.0f);
  old.Kill();
  Step();  // the slot is recycled after the tween phase
  TweenHandle fresh = Tweens().LocalMoveX(o, 8, 1.0f);
  EXPECT_FALSE(old);
  old.Kill();
  old.SetDelay(5);
  EXPECT_TRUE(fresh);
  EXPECT_EQ(fresh.Duration(), 1.0f);
  TweenHandle empty;
  EXPECT_FALSE(empty);
  empty.Kill();
  EXPECT_EQ(empty.SetEase(Ease::OutBack).Elapsed(), 0.0f);
}

TEST_F(TweenLifetime, CallbacksMayKillTheirOwnTween) {
  GameObject* o = Make("o");
  int updates = 0, completions = 0;
  TweenHandle h;
  h = Tweens()
          .LocalMoveX(o, 4, 1.0f)
          .SetEase(Ease::Linear)
          .OnUpdate([&] {
            if (++updates == 3) h.Kill();
          })
          .OnComplete([&] { ++completions; });
  Step(8);
  EXPECT_EQ(updates, 3);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(X(o), 2.0f);
  EXPECT_FALSE(h);
}

TEST_F(TweenLifetime, CallbacksMayKillTweensStillToStepThisFrame) {
  GameObject* o = Make("o");
  TweenHandle later;
  Tweens().Value(0, 1, 1.0f, nullptr).OnUpdate([&] { later.Kill(); });
  later = Tweens().LocalMoveX(o, 4, 0.0f);
  Step();
  EXPECT_EQ(X(o), 0.0f);
  EXPECT_FALSE(later);
}

TEST_F(TweenLifetime, CompletionMayStartTheNextTween) {
  GameObject* o = Make("o");
  std::vector<float> seen;
  Tweens().LocalMoveX(o, 2, 0.5f).SetEase(Ease::Linear).OnComplete([&] {
    // Created in the tween phase: elapsed 0 comes in the next frame's phase.
    Tweens().LocalMoveX(o, 0, 0.5f).SetEase(Ease::Linear).OnUpdate([&] { seen.push_back(X(o)); });
  });
  Step(3);
  EXPECT_TRUE(seen.empty());
  Step(3);
  EXPECT_EQ(seen, (std::vector<float>{2, 1, 0}));
}

// "Call me again next frame" through 0 s tweens: once a frame, never a loop within one.
TEST_F(TweenLifetime, SelfReschedulingZeroSecondTweenRunsOncePerFrame) {
  int calls = 0;
  std::function<void()> again = [&] {
    ++calls;
    Tweens().Value(0, 1, 0.0f, nullptr).OnComplete(again);
  };
  Tweens().Value(0, 1, 0.0f, nullptr).OnComplete(again);
  Step(5);
  EXPECT_EQ(calls, 5);
}

TEST_F(TweenLifetime, CompletionMayRestartItsOwnTween) {
  GameObject* o = Make("o");
  int completions = 0;
  TweenHandle h;
  h = Tweens().LocalMoveX(o, 2, 0.25f).OnComplete([&] {
    if (++completions < 3) h.Restart();
  });
  Step(12);
  EXPECT_EQ(completions, 3);
  EXPECT_FALSE(h);  // killed after the last completion, as auto-kill tweens are
}

TEST_F(TweenLifetime, CallbacksMayReplaceThemselvesAndKillEverything) {
  GameObject* o = Make("o");
  int first = 0, second = 0;
  TweenHandle h;
  h = Tweens().LocalMoveX(o, 4, 1.0f).SetLoops(-1).OnStepComplete([&] {
    ++first;
    // Replaces the running callback; the closure must outlive its own call.
    h.OnStepComplete([&] {
      ++second;
      Tweens().KillAll();
    });
  });
  Tweens().LocalMoveY(o, 4, 10.0f);
  Step(12);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(Tweens().LiveCount(), 0);
}

TEST_F(TweenLifetime, ThrowingCallbackIsLoggedAndTheTweenGoesOn) {
  LogCapture capture(engine.GetLog());
  GameObject* o = Make("o");
  bool completed = false;
  Tweens()
      .LocalMoveX(o, 4, 0.5f)
      .OnStart([] { throw std::runtime_error("boom"); })
      .OnComplete([&] { completed = true; });
  Step(4);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "boom"));
  EXPECT_TRUE(completed);
  EXPECT_EQ(X(o), 4.0f);
}

TEST_F(TweenLifetime, CreatorsRefuseWhatTheyCannotAnimate) {
  LogCapture capture(engine.GetLog());
  GameObject* o = Make("o");
  auto* notColoured = o->AddComponent<tween_test::FrameHook>();
  EXPECT_FALSE(Tweens().Move(nullptr, {1, 0, 0}, 1.0f));
  EXPECT_FALSE(Tweens().Fade(notColoured, 0.0f, 1.0f));
  EXPECT_FALSE(Tweens().Color(nullptr, Color::Black(), 1.0f));
  EXPECT_EQ(capture.Count("Tweens."), 3u);
  EXPECT_EQ(Tweens().LiveCount(), 0);
}

}  // namespace
}  // namespace yoink
