/*
 * Holds callbacks with a due time and a sequence number until RunDue releases them. RunDue first
 * moves the due tasks out of the queue, then sorts and calls them, so a callback may post again
 * without disturbing the loop.
 */
#include "game/publisher_sdk/deferred_tasks.h"

#include "engine/core/log.h"
#include "engine/core/time.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace yoink {

void DeferredTasks::Post(float delaySeconds, std::function<void()> fn) {
  if (!fn) return;
  // An infinite delay becomes 0 too, so the task runs next frame instead of waiting forever.
  const double delay = std::isfinite(delaySeconds) && delaySeconds > 0 ? delaySeconds : 0.0;
  tasks_.push_back(Task{time_.unscaledTime + delay, nextSeq_++, std::move(fn)});
}

void DeferredTasks::RunDue() {
  // The tolerance lets a task that is only a rounding error short of due run now.
  const double now = time_.unscaledTime + kTimeEpsilon;
  const uint64_t barrier = nextSeq_;  // tasks posted from here on wait for the next frame
  std::vector<Task> due;
  for (auto it = tasks_.begin(); it != tasks_.end();) {
    if (it->seq < barrier && it->due <= now) {
      due.push_back(std::move(*it));
      it = tasks_.erase(it);
    } else {
      ++it;
    }
  }
  std::sort(due.begin(), due.end(), [](const Task& a, const Task& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
  for (Task& t : due) {
    try {
      t.fn();
    } catch (const std::exception& e) {
      log_.Error("Publisher services: a callback failed: {}", e.what());
    }
  }
}

}  // namespace yoink
