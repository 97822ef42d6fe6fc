#pragma once
// EventDispacher<Args...>: a static publish-and-subscribe table from event name to
// the listeners of that name, in three forms by the arguments an event carries:
//
//   EventDispacher<>::AddListener(EventName::On_Hint_Changed, onHint);
//   EventDispacher<int>::Dispatch(EventName::On_Coin_Changed, coins);
//   EventDispacher<int, bool>::RemoveListener("On_Draw_Received_Result", onDraw);
//
// Every argument-type combination has a table of its own: a listener added to
// EventDispacher<int> never hears EventDispacher<> or EventDispacher<float>
// dispatches of the same name. Tables are made empty on first use and live for the
// whole run (they are never destroyed, so a listener removing itself while the
// program exits is still safe). A listener that goes away must remove itself.
//
// - AddListener appends `handler` (all its targets) after the name's listeners; adding
//   the same handler twice makes it run twice per dispatch. An empty handler is ignored.
// - RemoveListener takes out the last occurrence of `handler`; a name whose last
//   listener goes is taken out of the table. An unknown name or handler does nothing.
//   Handler identity is that of Callback (game/flow/callback.h).
// - Dispatch runs the name's listeners synchronously, in subscription order, on the
//   calling thread; a name without listeners is silent. A listener that throws stops
//   the remaining listeners of that dispatch, and the exception reaches the caller.
//
// Threads: Add and Remove hold the table's lock for their read-modify-write. Dispatch
// holds it only to copy the name's listeners, and calls them after letting go, so a
// listener may add or remove listeners (itself included) and another thread may edit
// the table meanwhile; changes show from the next dispatch on. Reading the table with
// no lock at all while another thread edits it would be a data race, hence the copy.

#include "game/flow/callback.h"

#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace yoink {

template <typename... Args>
class EventDispacher {
 public:
  EventDispacher() = delete;

  static void AddListener(std::string_view eventType, const Callback<Args...>& handler) {
    if (handler.IsEmpty()) return;
    Table& t = GetTable();
    std::lock_guard lock(t.mutex);
    auto it = t.listeners.find(eventType);
    if (it == t.listeners.end()) it = t.listeners.emplace(std::string(eventType), Callback<Args...>()).first;
    it->second += handler;
  }

  static void RemoveListener(std::string_view eventType, const Callback<Args...>& handler) {
    Table& t = GetTable();
    std::lock_guard lock(t.mutex);
    auto it = t.listeners.find(eventType);
    if (it == t.listeners.end()) return;
    it->second -= handler;
    if (it->second.IsEmpty()) t.listeners.erase(it);
  }

  static void Dispatch(std::string_view eventType, Args... args) {
    Callback<Args...> listeners;
    {
      Table& t = GetTable();
      std::lock_guard lock(t.mutex);
      auto it = t.listeners.find(eventType);
      if (it == t.listeners.end()) return;
      listeners = it->second;
    }
    listeners.Invoke(args...);
  }

  // True while the name has at least one listener in this form's table.
  static bool HasListeners(std::string_view eventType) {
    Table& t = GetTable();
    std::lock_guard lock(t.mutex);
    return t.listeners.find(eventType) != t.listeners.end();
  }

 private:
  struct Table {
    std::mutex mutex;
    std::map<std::string, Callback<Args...>, std::less<>> listeners;
  };
  static Table& GetTable() {
    static Table* table = new Table();  // never destroyed, see the top of this file
    return *table;
  }
};

}  // namespace yoink
