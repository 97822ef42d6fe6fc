/*
 * Schedules calls of reflected methods by name and makes them once their time has come. Invoke
 * appends an entry, Cancel only marks entries, and Step runs the due ones, then erases those that
 * are finished, cancelled or whose component is gone. Each entry carries a unique order number,
 * which breaks ties and finds the entry again while the list changes.
 */
#include "engine/core/invoker.h"

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

#include <algorithm>

namespace yoink {

bool Invoker::Invoke(Component& target, std::string_view method, float delay, float repeatRate) {
  if (!target.Type().FindMethod(method)) {
    log_.Error("Invoke: {} has no method named {}", target.Type().name, method);
    return false;
  }
  // A negative delay counts as 0: at time 2.0 in frame 10, a delay of -1 gives due 2.0 and a first
  // run no earlier than frame 11.
  calls_.push_back({Ref<Component>(&target), &target, std::string(method), time_.time + std::max(0.0f, delay), repeatRate,
                    time_.frameCount + 1, nextOrder_++});
  return true;
}

// Marked entries stay in the list, and in Count(), until the next Step erases them.
void Invoker::Cancel(const Component& target) {
  for (Call& c : calls_)
    if (c.raw == &target) c.cancelled = true;
}

void Invoker::Cancel(const Component& target, std::string_view method) {
  for (Call& c : calls_)
    if (c.raw == &target && c.method == method) c.cancelled = true;
}

bool Invoker::IsInvoking(const Component& target, std::string_view method) const {
  return std::any_of(calls_.begin(), calls_.end(),
                     [&](const Call& c) { return !c.cancelled && c.raw == &target && c.method == method && c.target; });
}

void Invoker::Step() {
  // Calls due now, earliest first; calls added while running wait for the next frame.
  std::vector<size_t> due;
  for (size_t i = 0; i < calls_.size(); ++i) {
    const Call& c = calls_[i];
    if (!c.cancelled && c.readyFrame <= time_.frameCount && c.due <= time_.time + kTimeEpsilon) due.push_back(i);
  }
  std::sort(due.begin(), due.end(), [&](size_t a, size_t b) {
    return calls_[a].due != calls_[b].due ? calls_[a].due < calls_[b].due : calls_[a].order < calls_[b].order;
  });
  std::vector<uint64_t> orders;
  orders.reserve(due.size());
  for (size_t i : due) orders.push_back(calls_[i].order);
  for (uint64_t order : orders) {
    // Look the call up again: a previous call may have added or cancelled calls.
    auto it = std::find_if(calls_.begin(), calls_.end(), [&](const Call& c) { return c.order == order; });
    if (it == calls_.end() || it->cancelled) continue;
    Component* target = it->target.Get();
    if (!target) {
      it->cancelled = true;
      continue;
    }
    // Copied because the method may call Invoke, which can reallocate calls_ and leave `it`
    // dangling before the error line needs the name.
    std::string method = it->method;
    if (it->rate > 0) {
      // Added to the due time, not to now, so the beat holds: due 1.0 with rate 0.5, run at 1.2,
      // is next due at 1.5. Done before the call, so the method can cancel its own repeat.
      it->due += it->rate;
      it->readyFrame = time_.frameCount + 1;
    } else {
      it->cancelled = true;
    }
    if (const MethodInfo* m = target->Type().FindMethod(method)) {
      try {
        m->call(*target, {});
      } catch (const std::exception& e) {
        log_.Error("Invoke {}.{} failed: {}", target->Type().name, method, e.what());
      }
    }
  }
  calls_.erase(std::remove_if(calls_.begin(), calls_.end(), [](const Call& c) { return c.cancelled || !c.target; }), calls_.end());
}

}  // namespace yoink
