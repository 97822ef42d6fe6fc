// Sequences: where Append, Join, Insert, intervals and callbacks land in time,
// loops of a whole timeline, nesting, and what the sequence does to the tweens it owns.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/log.h"
#include "tests/engine/tween/tween_test_util.h"

namespace yoink {
namespace {

using tween_test::TweenFixture;

// The tests build a timeline on a real engine, move it on with Step and compare positions,
// callback counts and handles with values worked out by hand. The first Step after building
// applies elapsed 0 and each later one adds a quarter second, so frame i shows the timeline at
// 0.25 * i seconds. A handle doubles as a sign of life: it turns false once its sequence or tween
// has completed or been killed.
class TweenSequence : public TweenFixture {
 protected:
  // Linear easing makes each value a plain fraction of the way: a move from 0 to 10 over 1 s
  // stands at 2.5 after 0.25 s.
  TweenHandle LineX(GameObject* o, float x, float seconds) {
    return Tweens().LocalMoveX(o, x, seconds).SetEase(Ease::Linear);
  }
  float Y(GameObject* o) const { return o->GetTransform().LocalPosition().y; }
};

TEST_F(TweenSequence, ItemsLandWhereTheyWereAdded) {
  GameObject* a = Make("a");
  GameObject* b = Make("b");
  GameObject* c = Make("c");
  int frame = 0;
  // -1 matches no frame, so a callback that never ran cannot pass for one that ran in frame 0.
  int firstCallbackFrame = -1, secondCallbackFrame = -1;
  SequenceHandle s = Tweens()
                         .Sequence()
                         .Append(LineX(a, 10, 1.0f))   // 0 .. 1
                         .Join(LineX(b, 10, 0.5f))     // 0 .. 0.5
                         .AppendInterval(0.5f)         // 1 .. 1.5
                         .AppendCallback([&] { secondCallbackFrame = frame; })  // 1.5
                         .Append(LineX(a, 0, 1.0f))    // 1.5 .. 2.5, from where the first move left a
                         .Insert(0.5f, Tweens().LocalMoveY(c, 4, 1.0f).SetEase(Ease::Linear))  // 0.5 .. 1.5
                         .InsertCallback(0.25f, [&] { firstCallbackFrame = frame; });
  // The last append ends at 1.5 + 1 = 2.5 s. The inserted move ends at 1.5 s, inside that span, so
  // it adds no length.
  EXPECT_FLOAT_EQ(s.Duration(), 2.5f);

  struct Expect {
    float a, b, cy;
  };
  // Row i is the timeline at 0.25 * i seconds. In row 3, at 0.75 s, a is at 7.5, b has held 10
  // since 0.5 s, and c is a quarter of the way to 4.
  const Expect expected[] = {
      {0, 0, 0},     {2.5f, 5, 0}, {5, 10, 0}, {7.5f, 10, 1}, {10, 10, 2}, {10, 10, 3},
      {10, 10, 4},   {7.5f, 10, 4}, {5, 10, 4}, {2.5f, 10, 4}, {0, 10, 4},
  };
  // The callbacks read frame by reference, so the loop must count in the outer variable; a new one
  // declared here would leave them recording 0.
  for (frame = 0; frame < static_cast<int>(std::size(expected)); ++frame) {
    Step();
    SCOPED_TRACE(testing::Message() << "frame " << frame);
    EXPECT_FLOAT_EQ(X(a), expected[frame].a);
    EXPECT_FLOAT_EQ(X(b), expected[frame].b);
    EXPECT_FLOAT_EQ(Y(c), expected[frame].cy);
  }
  // The frame is the callback's time over 0.25 s: 0.25 s gives 1 and 1.5 s gives 6.
  EXPECT_EQ(firstCallbackFrame, 1);
  EXPECT_EQ(secondCallbackFrame, 6);
  EXPECT_FALSE(s);
}

TEST_F(TweenSequence, DelaysAndPrependedIntervalsShiftItems) {
  GameObject* a = Make("a");
  SequenceHandle s = Tweens().Sequence().Append(LineX(a, 4, 0.5f).SetDelay(0.25f)).PrependInterval(0.25f);
  // The tween's own delay counts as part of its slot: 0.25 prepended + 0.25 delay + 0.5 of
  // movement = 1 s.
  EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
  std::vector<float> seen;
  for (int i = 0; i < 5; ++i) {
    Step();
    seen.push_back(X(a));
  }
  // Movement runs from 0.5 to 1 s, so frame 2 still shows the start and frame 3 the halfway point.
  EXPECT_EQ(seen, (std::vector<float>{0, 0, 0, 2, 4}));
}

struct SequenceLoopCase {
  const char* name;
  LoopType type;
  // x after each Step, from elapsed 0. Five frames reach the 1 s end; the sixth shows that the end
  // value holds.
  std::vector<float> values;
  int callbacks;
};

// a from 0 to 4 over 0.5 s with a callback a quarter second in, played twice.
TEST_F(TweenSequence, LoopsReplayTheWholeTimeline) {
  const SequenceLoopCase cases[] = {
      // Each loop rewinds a to its start; the loop boundary shows the new loop's start.
      {"Restart", LoopType::Restart, {0, 2, 0, 2, 4, 4}, 2},
      // The second loop plays backwards and passes the callback again on the way.
      {"Yoyo", LoopType::Yoyo, {0, 2, 4, 2, 0, 0}, 2},
  };
  for (const SequenceLoopCase& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* a = Make(c.name);
    int callbacks = 0, steps = 0, completions = 0;
    Tweens()
        .Sequence()
        .Append(LineX(a, 4, 0.5f))
        .InsertCallback(0.25f, [&] { ++callbacks; })
        .SetLoops(2, c.type)
        .OnStepComplete([&] { ++steps; })
        .OnComplete([&] { ++completions; });
    for (size_t i = 0; i < c.values.size(); ++i) {
      Step();
      EXPECT_FLOAT_EQ(X(a), c.values[i]) << "frame " << i;
    }
    EXPECT_EQ(callbacks, c.callbacks);
    // The final loop counts as a step too, so two loops give two steps but a single completion.
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(completions, 1);
  }
}

// The endless pulse: scale up, scale back, restart, until killed.
TEST_F(TweenSequence, EndlessPulseUntilKilled) {
  GameObject* anchor = Make("anchor");
  SequenceHandle pulse = Tweens()
                             .Sequence()
                             .Append(Tweens().Scale(anchor, 1.5f, 0.5f).SetEase(Ease::Linear))
                             .Append(Tweens().Scale(anchor, 1.0f, 0.5f).SetEase(Ease::Linear))
                             .SetLoops(-1);
  std::vector<float> seen;
  for (int i = 0; i < 9; ++i) {
    Step();
    seen.push_back(anchor->GetTransform().LocalScale().x);
  }
  // A loop lasts 1 s, so frames 4 and 8 fall on loop boundaries and show the start scale, while
  // frames 2 and 6 show the peak.
  EXPECT_EQ(seen, (std::vector<float>{1, 1.25f, 1.5f, 1.25f, 1, 1.25f, 1.5f, 1.25f, 1}));
  pulse.Kill();
  // Had the pulse lived on, these three frames would leave it at 2.75 s with a scale of 1.25.
  Step(3);
  EXPECT_EQ(anchor->GetTransform().LocalScale().x, 1.0f);
}

TEST_F(TweenSequence, NestedSequencePlaysInItsSlot) {
  GameObject* a = Make("a");
  bool done = false;
  SequenceHandle inner = Tweens().Sequence().Append(LineX(a, 4, 0.5f)).Append(LineX(a, 0, 0.5f));
  SequenceHandle outer =
      Tweens().Sequence().AppendInterval(0.25f).Append(inner).AppendCallback([&] { done = true; });
  // The inner sequence takes up its full length: 0.25 + (0.5 + 0.5) = 1.25 s.
  EXPECT_FLOAT_EQ(outer.Duration(), 1.25f);
  std::vector<float> seen;
  for (int i = 0; i < 6; ++i) {
    Step();
    seen.push_back(X(a));
  }
  // Inner time is outer time less 0.25 s: frame 3, at 0.75 s, is 0.5 s into the inner sequence,
  // where the first move ends at 4 and the second takes over.
  EXPECT_EQ(seen, (std::vector<float>{0, 0, 2, 4, 2, 0}));
  EXPECT_TRUE(done);
  EXPECT_FALSE(inner);
}

TEST_F(TweenSequence, CompleteLandsOnTheEndsAndFiresSkippedCallbacks) {
  GameObject* a = Make("a");
  GameObject* b = Make("b");
  int callbacks = 0;
  bool done = false;
  SequenceHandle s = Tweens()
                         .Sequence()
                         .Append(LineX(a, 4, 1.0f))
                         .AppendCallback([&] { ++callbacks; })
                         .Append(LineX(b, 3, 1.0f))
                         .OnComplete([&] { done = true; });
  Step(2);
  // Only 0.25 s has played: a is at 1 and b has not begun. No Step follows, so the call itself
  // must bring both to their ends and fire the callback it jumps over.
  s.Complete();
  EXPECT_EQ(X(a), 4.0f);
  EXPECT_EQ(X(b), 3.0f);
  EXPECT_EQ(callbacks, 1);
  EXPECT_TRUE(done);
  EXPECT_FALSE(s);
}

TEST_F(TweenSequence, KillingTheSequenceKillsWhatItOwns) {
  GameObject* a = Make("a");
  TweenHandle move = LineX(a, 4, 1.0f);
  SequenceHandle s = Tweens().Sequence().Append(move);
  Step(3);
  s.Kill();
  EXPECT_FALSE(move);
  Step(4);
  // The kill came at 0.5 s, so a stays halfway, neither rewound nor carried to its end.
  EXPECT_EQ(X(a), 2.0f);
  EXPECT_EQ(Tweens().LiveCount(), 0);
}

TEST_F(TweenSequence, DestroyedTweenTargetLeavesTheRestPlaying) {
  GameObject* a = Make("a");
  GameObject* b = Make("b");
  bool done = false;
  Tweens().Sequence().Append(LineX(a, 4, 1.0f)).Join(LineX(b, 4, 1.0f)).OnComplete([&] { done = true; });
  Step(2);
  engine.GetScene().Destroy(a);
  // This runs to 1.25 s, past the 1 s end, so the sequence must complete although one of its
  // targets is gone.
  Step(4);
  EXPECT_TRUE(done);
  EXPECT_EQ(X(b), 4.0f);
}

TEST_F(TweenSequence, ItemsAreRefusedOnceTheyCannotBeTimed) {
  LogCapture capture(engine.GetLog());
  GameObject* a = Make("a");
  TweenHandle running = LineX(a, 1, 5.0f);
  TweenHandle owned = LineX(a, 2, 1.0f);
  SequenceHandle first = Tweens().Sequence().Append(owned);
  SequenceHandle second = Tweens().Sequence().AppendInterval(1.0f);
  // This frame starts the first sequence and lets the running tween play by itself; the refusals
  // below that name those reasons depend on it.
  Step();
  second.Append(owned);                        // already in a sequence
  first.Append(LineX(a, 3, 1.0f));             // the sequence has started
  Tweens().Sequence().Append(running);         // ran on its own already
  first.AppendCallback([] {});
  EXPECT_EQ(capture.Count("Sequence."), 4u);
  // A refused item leaves the length alone: both sequences keep the 1 s they had before the calls.
  EXPECT_FLOAT_EQ(first.Duration(), 1.0f);
  EXPECT_FLOAT_EQ(second.Duration(), 1.0f);
  // The sequence drives what it owns: controls on the owned tween are ignored.
  owned.Pause();
  owned.Complete();
  // A pause that took effect would make this false.
  EXPECT_TRUE(owned.IsPlaying());
}

TEST_F(TweenSequence, EmptySequenceAndZeroTimeCallbacksCompleteInTheirFrame) {
  int calls = 0;
  bool done = false;
  Tweens().Sequence().AppendCallback([&] { ++calls; }).OnComplete([&] { done = true; });
  // Even at zero length nothing fires while the sequence is being built; the callback waits for
  // the next Step.
  EXPECT_EQ(calls, 0);
  Step();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(done);
  Step(2);
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace yoink
