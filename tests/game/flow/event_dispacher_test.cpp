// The static event tables: subscription order and multiplicity, removal, one table
// per argument form, listeners that edit the table while it dispatches, and edits
// from other threads. The tables live for the whole test run, so every test uses
// names of its own and leaves them empty.

#include "game/flow/event_dispacher.h"
#include "game/flow/event_name.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace yoink {
namespace {

std::vector<std::string> gCalls;
void Plain() { gCalls.push_back("plain"); }
void Coins(int n) { gCalls.push_back("coins " + std::to_string(n)); }

class EventDispacherTest : public ::testing::Test {
 protected:
  EventDispacherTest() { gCalls.clear(); }
  static std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(gCalls);
    return out;
  }
};

using Strings = std::vector<std::string>;

TEST_F(EventDispacherTest, AddedTwiceRunsTwiceAndOneRemovalLeavesOne) {
  const std::string name = "Test_AddTwice";
  EventDispacher<>::AddListener(name, &Plain);
  EventDispacher<>::AddListener(name, &Plain);
  EventDispacher<>::Dispatch(name);
  EXPECT_EQ(Take(), (Strings{"plain", "plain"}));
  EventDispacher<>::RemoveListener(name, &Plain);
  EventDispacher<>::Dispatch(name);
  EXPECT_EQ(Take(), (Strings{"plain"}));
  EventDispacher<>::RemoveListener(name, &Plain);
  EXPECT_FALSE(EventDispacher<>::HasListeners(name));
}

TEST_F(EventDispacherTest, ListenersRunInSubscriptionOrderWithTheArguments) {
  const auto name = EventName::On_Coin_Changed;
  Callback<int> last = [](int n) { gCalls.push_back("last " + std::to_string(n)); };
  EventDispacher<int>::AddListener(name, &Coins);
  EventDispacher<int>::AddListener(name, last);
  EventDispacher<int>::Dispatch(name, 40);
  EXPECT_EQ(Take(), (Strings{"coins 40", "last 40"}));
  EventDispacher<int>::RemoveListener(name, &Coins);
  EventDispacher<int>::RemoveListener(name, last);
  EXPECT_FALSE(EventDispacher<int>::HasListeners(name));
}

TEST_F(EventDispacherTest, RemovingTheOnlyListenerSilencesTheName) {
  const std::string name = "Test_OnlyListener";
  EventDispacher<int>::AddListener(name, &Coins);
  ASSERT_TRUE(EventDispacher<int>::HasListeners(name));
  EventDispacher<int>::RemoveListener(name, &Coins);
  EXPECT_FALSE(EventDispacher<int>::HasListeners(name));  // the entry itself is gone
  EventDispacher<int>::Dispatch(name, 1);
  EXPECT_TRUE(Take().empty());
}

TEST_F(EventDispacherTest, UnknownNamesAndHandlersAreHarmless) {
  const std::string name = "Test_Unknown";
  EventDispacher<>::RemoveListener("Test_NeverAdded", &Plain);
  EventDispacher<>::Dispatch("Test_NeverAdded");
  EXPECT_FALSE(EventDispacher<>::HasListeners("Test_NeverAdded"));

  EventDispacher<>::AddListener(name, &Plain);
  EventDispacher<>::RemoveListener(name, [] {});  // not a listener of the name
  EventDispacher<>::AddListener(name, Callback<>());  // empty: ignored
  EventDispacher<>::Dispatch(name);
  EXPECT_EQ(Take(), (Strings{"plain"}));
  EventDispacher<>::RemoveListener(name, &Plain);
}

TEST_F(EventDispacherTest, EachArgumentFormHasItsOwnTable) {
  const std::string name = "Test_Forms";
  EventDispacher<>::AddListener(name, &Plain);
  EventDispacher<int>::AddListener(name, &Coins);
  EventDispacher<float>::AddListener(name, [](float) { gCalls.push_back("float"); });
  EventDispacher<int, std::string>::AddListener(name, [](int n, std::string s) {
    gCalls.push_back("pair " + std::to_string(n) + s);
  });

  EventDispacher<>::Dispatch(name);
  EXPECT_EQ(Take(), (Strings{"plain"}));
  EventDispacher<int>::Dispatch(name, 3);
  EXPECT_EQ(Take(), (Strings{"coins 3"}));
  EventDispacher<int, std::string>::Dispatch(name, 4, "x");
  EXPECT_EQ(Take(), (Strings{"pair 4x"}));

  // Removing from one form leaves the others alone.
  EventDispacher<int>::RemoveListener(name, &Coins);
  EXPECT_FALSE(EventDispacher<int>::HasListeners(name));
  EXPECT_TRUE(EventDispacher<>::HasListeners(name));
  EXPECT_TRUE(EventDispacher<float>::HasListeners(name));
  EventDispacher<>::RemoveListener(name, &Plain);
}

TEST_F(EventDispacherTest, ListenersMayEditTheTableWhileItDispatches) {
  const std::string name = "Test_EditDuringDispatch";
  Callback<> once;
  once = [&] {
    gCalls.push_back("once");
    EventDispacher<>::RemoveListener(name, once);
    EventDispacher<>::AddListener(name, &Plain);
  };
  EventDispacher<>::AddListener(name, once);
  EventDispacher<>::Dispatch(name);
  EXPECT_EQ(Take(), (Strings{"once"}));  // what was added shows from the next dispatch
  EventDispacher<>::Dispatch(name);
  EXPECT_EQ(Take(), (Strings{"plain"}));
  EventDispacher<>::RemoveListener(name, &Plain);
  EXPECT_FALSE(EventDispacher<>::HasListeners(name));
}

TEST_F(EventDispacherTest, AThrowingListenerStopsTheRestOfThatDispatch) {
  const std::string name = "Test_Throw";
  Callback<> boom = [] { throw std::runtime_error("boom"); };
  EventDispacher<>::AddListener(name, boom);
  EventDispacher<>::AddListener(name, &Plain);
  EXPECT_THROW(EventDispacher<>::Dispatch(name), std::runtime_error);
  EXPECT_TRUE(Take().empty());
  EventDispacher<>::RemoveListener(name, boom);
  EventDispacher<>::Dispatch(name);  // the table is intact afterwards
  EXPECT_EQ(Take(), (Strings{"plain"}));
  EventDispacher<>::RemoveListener(name, &Plain);
}

TEST_F(EventDispacherTest, EditsFromOtherThreadsKeepTheTableWhole) {
  // Four threads add and remove listeners of their own while a fifth dispatches.
  // A listener that stays for the whole run must hear every dispatch (none is
  // lost or doubled by an edit), and at the end only it is left.
  const std::string name = "Test_Threads";
  std::atomic<int> keeperHeard{0};
  Callback<int> keeper = [&](int) { ++keeperHeard; };
  EventDispacher<int>::AddListener(name, keeper);
  std::atomic<bool> stop{false};
  // The editors start once the dispatcher is under way, so that on a busy
  // machine their edits still meet dispatches.
  std::atomic<bool> dispatching{false};
  std::vector<std::thread> editors;
  for (int t = 0; t < 4; ++t)
    editors.emplace_back([&] {
      while (!dispatching) std::this_thread::yield();
      for (int i = 0; i < 500; ++i) {
        Callback<int> mine = [](int) {};
        EventDispacher<int>::AddListener(name, mine);
        EventDispacher<int>::RemoveListener(name, mine);
      }
    });
  int dispatched = 0;
  std::thread dispatcher([&] {
    while (!stop) {
      EventDispacher<int>::Dispatch(name, 1);
      ++dispatched;
      dispatching = true;
    }
  });
  for (auto& e : editors) e.join();
  stop = true;
  dispatcher.join();
  EXPECT_GT(dispatched, 0);
  EXPECT_EQ(keeperHeard.load(), dispatched);
  EXPECT_TRUE(EventDispacher<int>::HasListeners(name)) << "the keeper is still there";
  EventDispacher<int>::RemoveListener(name, keeper);
  EXPECT_FALSE(EventDispacher<int>::HasListeners(name)) << "every other listener was removed";
}

}  // namespace
}  // namespace yoink
