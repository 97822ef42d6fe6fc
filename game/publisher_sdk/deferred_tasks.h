#pragma once
// The publisher services' main-thread delivery: every callback of the services is
// posted here and run at the start of a later frame (the services' BeginFrame), on
// unscaled time, so a paused game still receives its SDK callbacks and no callback
// ever runs inside the call that caused it.

#include <cstdint>
#include <functional>
#include <vector>

namespace yoink {

class Log;
struct Time;

class DeferredTasks {
 public:
  // `time` and `log` must outlive the queue.
  DeferredTasks(const Time& time, Log& log) : time_(time), log_(log) {}

  // Runs `fn` at the first RunDue at least `delaySeconds` of unscaled time from now,
  // and never inside this call or inside the RunDue that is running now (a delay of
  // 0 means the next frame). A negative or NaN delay counts as 0.
  void Post(float delaySeconds, std::function<void()> fn);
  // Runs every task that is due, earliest first, ties in posting order. A task that
  // throws is logged and the others still run.
  void RunDue();
  size_t Pending() const { return tasks_.size(); }

 private:
  struct Task {
    double due;
    uint64_t seq;
    std::function<void()> fn;
  };
  const Time& time_;
  Log& log_;
  std::vector<Task> tasks_;
  uint64_t nextSeq_ = 0;
};

}  // namespace yoink
