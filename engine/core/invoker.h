#pragma once
// Delayed and repeating calls of a component's reflected methods by name
// (Invoke / InvokeRepeating / CancelInvoke), in scaled time. Calls are made in the
// routine phase of the frame, in order of their due time; a call scheduled during
// a frame runs at the earliest in the next one. A call whose component was
// destroyed is dropped; deactivation does not cancel it.

#include "engine/core/ref.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace yoink {

class Component;
class Log;
struct Time;

class Invoker {
 public:
  Invoker(const Time& time, Log& log) : time_(time), log_(log) {}

  // Returns false (and logs) when the component's type has no such method.
  bool Invoke(Component& target, std::string_view method, float delay, float repeatRate = -1.0f);
  void Cancel(const Component& target);
  void Cancel(const Component& target, std::string_view method);
  bool IsInvoking(const Component& target, std::string_view method) const;
  void Step();
  size_t Count() const { return calls_.size(); }

 private:
  struct Call {
    Ref<Component> target;
    const Component* raw;  // identity for cancelling, never dereferenced
    std::string method;
    double due;
    float rate;
    uint64_t readyFrame;
    uint64_t order;
    bool cancelled = false;
  };
  const Time& time_;
  Log& log_;
  std::vector<Call> calls_;
  uint64_t nextOrder_ = 0;
};

}  // namespace yoink
