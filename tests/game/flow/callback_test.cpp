// Combining, invoking and removing the targets of a Callback: order, which
// occurrence goes, what counts as the same target, and changes made while invoking.

#include "game/flow/callback.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace yoink {
namespace {

// Targets append a label to this one list, so a test checks which targets ran, and in what order,
// by comparing strings. The fixture empties the list before a test, and Take hands it over and
// leaves it empty, so an expectation sees only the calls made since the previous Take. The tests
// build Callbacks from free functions, member functions and functors, edit them with += and -=,
// invoke them and then compare the list or the target count.
std::vector<std::string> gCalls;

void FreeA() { gCalls.push_back("A"); }
void FreeB() { gCalls.push_back("B"); }
void FreeC() { gCalls.push_back("C"); }
void TakesRef(const std::string& s) { gCalls.push_back("ref:" + s); }

struct Listener {
  std::string name;
  void Hit() { gCalls.push_back(name); }
  void HitConst() const { gCalls.push_back(name + " const"); }
  void Got(int v, const std::string& s) { gCalls.push_back(name + ":" + std::to_string(v) + s); }
};

class CallbackTest : public ::testing::Test {
 protected:
  CallbackTest() { gCalls.clear(); }
  // Swapping with a fresh vector returns the calls and resets the list in one step, so a later
  // invocation in the same test starts from nothing.
  static std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(gCalls);
    return out;
  }
};

using Strings = std::vector<std::string>;

TEST_F(CallbackTest, InvokesEveryKindOfTargetInCombinationOrder) {
  Listener lisa{"lisa"};
  Callback<> c;
  EXPECT_TRUE(c.IsEmpty());
  c();  // empty: nothing happens
  c += &FreeB;
  c += Callback<>::Member(&lisa, &Listener::Hit);
  c += [] { gCalls.push_back("lambda"); };
  // Add returns something that Add can be called on again, and the two-argument constructor binds
  // an object and a method just as Member does, here with a const method.
  c.Add(&FreeA).Add(Callback<>(&lisa, &Listener::HitConst));
  EXPECT_TRUE(c);
  EXPECT_EQ(c.TargetCount(), 5u);
  c();
  EXPECT_EQ(Take(), (Strings{"B", "lisa", "lambda", "A", "lisa const"}));
}

TEST_F(CallbackTest, PassesTheSameArgumentsToEachTarget) {
  Listener ann{"ann"}, bob{"bob"};
  Callback<int, const std::string&> two = Callback<int, const std::string&>::Member(&ann, &Listener::Got);
  two += Callback<int, const std::string&>::Member(&bob, &Listener::Got);
  two(7, "x");
  EXPECT_EQ(Take(), (Strings{"ann:7x", "bob:7x"}));

  Callback<std::string> one = &TakesRef;  // parameter types need only be compatible
  one += &TakesRef;
  // The pointer is converted to a Callback anew for the removal, so the match has to rest on the
  // function itself. Two added less one removed leaves a single "ref:hi".
  one -= &TakesRef;
  one("hi");
  EXPECT_EQ(Take(), (Strings{"ref:hi"}));
}

TEST_F(CallbackTest, AddedTwiceRunsTwiceAndEachRemovalTakesOne) {
  Callback<> c;
  c += &FreeA;
  c += &FreeA;
  c();
  EXPECT_EQ(Take(), (Strings{"A", "A"}));
  c -= &FreeA;
  c();
  EXPECT_EQ(Take(), (Strings{"A"}));
  c -= &FreeA;
  EXPECT_TRUE(c.IsEmpty());
  c -= &FreeA;  // nothing left to remove
  EXPECT_TRUE(c.IsEmpty());
}

TEST_F(CallbackTest, RemovalTakesTheLastOccurrence) {
  Callback<> c;
  c += &FreeA;
  c += &FreeB;
  c += &FreeA;
  // From A B A the last A goes, leaving A B. Taking the first one instead would leave B A, which
  // is why the list is not symmetrical after removal.
  c -= &FreeA;
  c();
  EXPECT_EQ(Take(), (Strings{"A", "B"}));
}

TEST_F(CallbackTest, RemovingACombinationTakesItsLastContiguousRun) {
  Callback<> ab = Callback<>(&FreeA) + Callback<>(&FreeB);
  Callback<> c = ab;
  c += &FreeC;
  c += ab;
  // By now c holds A B C A B. Dropping the last A B leaves A B C, while dropping the first would
  // leave C A B.
  c -= ab;
  c();
  EXPECT_EQ(Take(), (Strings{"A", "B", "C"}));

  Callback<> split = &FreeA;  // A C B holds A and B, but not as one run
  split += &FreeC;
  split += &FreeB;
  // A removal that finds no matching run changes nothing, so all three targets remain rather than
  // just C.
  split -= ab;
  EXPECT_EQ(split.TargetCount(), 3u);
}

TEST_F(CallbackTest, WhatCountsAsTheSameTarget) {
  Listener ann{"ann"}, bob{"bob"};
  auto lambda = [] { gCalls.push_back("lambda"); };
  // The lambda is wrapped once here, and copies of token keep that identity. Passing the bare
  // lambda in the last row wraps it a second time, which makes a different target.
  const Callback<> token = lambda;
  struct Case {
    const char* what;
    Callback<> added;
    Callback<> removed;
    bool same;
  };
  const Case cases[] = {
      {"same free function", &FreeA, &FreeA, true},
      {"other free function", &FreeA, &FreeB, false},
      {"same object and method", Callback<>::Member(&ann, &Listener::Hit), Callback<>::Member(&ann, &Listener::Hit), true},
      {"same method, other object", Callback<>::Member(&ann, &Listener::Hit), Callback<>::Member(&bob, &Listener::Hit), false},
      {"same object, other method", Callback<>::Member(&ann, &Listener::Hit), Callback<>::Member(&ann, &Listener::HitConst),
       false},
      {"copy of the functor's callback", token, token, true},
      {"the same lambda wrapped again", token, lambda, false},
  };
  // Each row adds one target and removes one, so an empty result means the removal matched.
  // Operator == must give the same verdict as removal.
  for (const auto& c : cases) {
    Callback<> cb = c.added;
    cb -= c.removed;
    EXPECT_EQ(cb.IsEmpty(), c.same) << c.what;
    EXPECT_EQ(c.added == c.removed, c.same) << c.what;
  }
}

TEST_F(CallbackTest, NullTargetsMakeAnEmptyCallback) {
  void (*none)() = nullptr;
  Listener* nobody = nullptr;
  // Invoking an empty std::function throws std::bad_function_call, so it has to be recognised when
  // wrapped and not stored as a target.
  std::function<void()> emptyFunction;
  EXPECT_TRUE(Callback<>(none).IsEmpty());
  EXPECT_TRUE(Callback<>(nullptr).IsEmpty());
  EXPECT_TRUE(Callback<>::Member(nobody, &Listener::Hit).IsEmpty());
  EXPECT_TRUE(Callback<>(emptyFunction).IsEmpty());
  Callback<> c = &FreeA;
  c += Callback<>(none);
  c();
  EXPECT_EQ(Take(), (Strings{"A"}));
}

TEST_F(CallbackTest, TargetsMayChangeTheCallbackWhileItRuns) {
  Callback<> c;
  Callback<> self;
  // The lambda captures self by reference and reads it only when run, after this assignment has
  // filled it. That lets it remove the very target being invoked.
  self = [&] {
    gCalls.push_back("self");
    c -= self;
    c += &FreeC;
  };
  c += self;
  c += &FreeA;
  c();  // the snapshot taken at the call runs unchanged
  EXPECT_EQ(Take(), (Strings{"self", "A"}));
  // The first call left c as A C, since self removed itself and appended FreeC. The second call
  // shows both edits.
  c();
  EXPECT_EQ(Take(), (Strings{"A", "C"}));

  // A target may even destroy the Callback that is calling it.
  auto owned = std::make_unique<Callback<>>();
  *owned += [&] { owned.reset(); };
  *owned += &FreeB;
  (*owned)();
  // The first target destroyed the Callback, yet B still ran, so the call must not depend on the
  // Callback object once it has begun.
  EXPECT_EQ(owned, nullptr);
  EXPECT_EQ(Take(), (Strings{"B"}));
}

TEST_F(CallbackTest, StatefulFunctorKeepsItsStateAcrossCallsAndCopies) {
  int count = 0;
  // The counter n lives inside the functor and count only reports it. If copy had its own n, the
  // second call would set count to 1 instead of 2.
  Callback<> c = [n = 0, &count]() mutable { count = ++n; };
  Callback<> copy = c;
  c();
  copy();
  EXPECT_EQ(count, 2);  // copies share the one target
}

TEST_F(CallbackTest, AThrowingTargetStopsTheRest) {
  Callback<> c = &FreeA;
  c += [] { throw std::runtime_error("boom"); };
  c += &FreeB;
  // The exception reaches the caller after A has run and before B. The target list is not altered
  // by it, so all three stay subscribed.
  EXPECT_THROW(c(), std::runtime_error);
  EXPECT_EQ(Take(), (Strings{"A"}));
  EXPECT_EQ(c.TargetCount(), 3u);
}

}  // namespace
}  // namespace yoink
