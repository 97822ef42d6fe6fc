#pragma once
// The ready notice of a publisher services module: OnInitialized fires once, with
// a success flag, on the main thread. A handler added after it fired is dropped and
// never called, so callers check their own ready flags before they subscribe.
//
//   OrvelRemoteConfig::Callbacks().OnInitialized += Callback<bool>::Member(this, &GameConfig::OnRemoteSettingsUpdate);
//
// Whoever adds a member handler removes it (-=) before its object goes.

#include "engine/core/callback.h"

#include <cstddef>
#include <utility>

namespace yoink {

class OneShotEvent {
 public:
  OneShotEvent& operator+=(const Callback<bool>& handler) {
    if (!fired_) handlers_ += handler;
    return *this;
  }
  OneShotEvent& operator-=(const Callback<bool>& handler) {
    handlers_ -= handler;
    return *this;
  }

  // Calls the handlers once, in the order added, and forgets them. Returns false
  // (and calls nothing) when it had already fired.
  bool Fire(bool success) {
    if (fired_) return false;
    fired_ = true;
    success_ = success;
    Callback<bool> handlers = std::move(handlers_);
    handlers_ = {};
    handlers(success);
    return true;
  }
  // Marks it fired without calling anyone (a module that will never report).
  void Close() {
    fired_ = true;
    handlers_ = {};
  }

  bool HasFired() const { return fired_; }
  bool Succeeded() const { return fired_ && success_; }
  size_t HandlerCount() const { return handlers_.TargetCount(); }

 private:
  Callback<bool> handlers_;
  bool fired_ = false;
  bool success_ = false;
};

struct OrvelModuleCallbacks {
  OneShotEvent OnInitialized;
};
// The consent module reports the same way.
using OrvelGdprCallbacks = OrvelModuleCallbacks;

}  // namespace yoink
