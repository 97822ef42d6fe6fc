#pragma once
// UiEvent: what a button click, a scroll view's value change or a widget's
// "animation done" fires. Two kinds of receivers, called in this order:
//   - calls bound in scene files, by reflection: a target object, a component
//     type on it and a reflected method name, with an optional text argument
//       "onClick": [{ "target": "/Home", "component": "HomeScreen", "method": "OnClickPlay" },
//                   { "target": "/Home", "component": "SoundManager", "method": "Play", "argument": "click" }]
//     The loader checks each call once every object exists: an unknown component,
//     a target without it, or a method the type does not list is a load error
//     naming it. A clone (Instantiate) re-points calls into the copied tree.
//   - listeners added by code (AddListener), never saved nor cloned.
// A bound call that throws is logged (in its target's engine log) and skipped; a
// listener's exception goes to whoever fired the event (the event system logs
// it). Receivers may add or remove listeners, or destroy objects, while it fires.

#include "engine/core/field_codec.h"
#include "engine/core/ref.h"

#include <functional>
#include <string>
#include <vector>

namespace yoink {

class GameObject;
class Log;

struct UiCall {
  Ref<GameObject> target;
  std::string component;  // type name, as the component registry knows it
  std::string method;     // reflected method of that type
  std::string argument;   // text handed to one-argument methods
};

class UiEventBase {
 public:
  std::vector<UiCall> calls;

  // Runs the bound calls. Calls whose target is gone are skipped quietly.
  void InvokeCalls() const;

  // ---- field codec support
  static void ReadCalls(std::vector<UiCall>& out, const nlohmann::json& j, FieldReader& r);
  static nlohmann::json WriteCalls(const std::vector<UiCall>& calls, FieldWriter& w);
  static void CopyCalls(const std::vector<UiCall>& src, std::vector<UiCall>& dst, const CloneMap& m);
  static std::string CallsText(const std::vector<UiCall>& calls);
};

template <typename... A>
class UiEventOf : public UiEventBase {
 public:
  using Listener = std::function<void(A...)>;

  // Returns an id for RemoveListener.
  int AddListener(Listener f) {
    listeners_.push_back({++lastId_, std::move(f)});
    return lastId_;
  }
  void RemoveListener(int id) {
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
      if (it->id == id) {
        listeners_.erase(it);
        return;
      }
  }
  void RemoveAllListeners() { listeners_.clear(); }
  size_t ListenerCount() const { return listeners_.size(); }

  void Invoke(A... args) {
    InvokeCalls();
    // A copy: listeners may change the list while it runs.
    std::vector<Entry> now = listeners_;
    for (Entry& e : now) e.f(args...);
  }

 private:
  struct Entry {
    int id;
    Listener f;
  };
  std::vector<Entry> listeners_;
  int lastId_ = 0;
};

using UiEvent = UiEventOf<>;

// In files an event is its array of bound calls.
template <typename... A>
struct FieldCodec<UiEventOf<A...>> {
  static constexpr const char* kName = "event";
  static void Read(UiEventOf<A...>& v, const nlohmann::json& j, FieldReader& r) { UiEventBase::ReadCalls(v.calls, j, r); }
  static nlohmann::json Write(const UiEventOf<A...>& v, FieldWriter& w) { return UiEventBase::WriteCalls(v.calls, w); }
  static void Copy(const UiEventOf<A...>& s, UiEventOf<A...>& d, const CloneMap& m) {
    UiEventBase::CopyCalls(s.calls, d.calls, m);
  }
  static std::string Text(const UiEventOf<A...>& v) { return UiEventBase::CallsText(v.calls); }
};

}  // namespace yoink
