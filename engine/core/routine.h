#pragma once
// Routines: resumable C++20 coroutines hosted by a component and stepped once per
// frame, after Update.
//
//   Routine Blink(SpriteRenderer* s) {
//     for (;;) {
//       s->SetAlpha(0);
//       co_await WaitSeconds{0.5f};     // scaled game time
//       s->SetAlpha(1);
//       co_await WaitFrame{};           // the next frame
//     }
//   }
//   host->StartRoutine(Blink(sprite));
//
// A routine runs up to its first wait inside StartRoutine; every later step runs
// at the earliest in the next frame's routine phase (a wait of 0 s included). A
// routine can await another routine (`co_await Child();`), which runs at once and
// resumes its parent when it ends. Stopping a routine (or deactivating or destroying
// its host) destroys its frame: code after the pending wait never runs.
// An exception escaping a routine is logged as an error and ends that routine.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace yoink {

class Component;
class Log;
struct Time;
struct RoutineEntry;

struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

class [[nodiscard]] Routine {
 public:
  struct promise_type {
    RoutineEntry* entry = nullptr;
    std::coroutine_handle<> continuation;  // the awaiting parent, if any
    std::exception_ptr error;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = o.handle_;
      o.handle_ = nullptr;
    }
    return *this;
  }
  ~Routine() {
    if (handle_) handle_.destroy();
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;

  Handle Release() {
    Handle h = handle_;
    handle_ = nullptr;
    return h;
  }
  bool Valid() const { return static_cast<bool>(handle_); }

  // Awaiting a routine from another runs it as a child of the same host.
  struct ChildAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume();
  };
  ChildAwaiter operator co_await() & { return {handle_}; }
  ChildAwaiter operator co_await() && { return {handle_}; }

 private:
  Handle handle_;
};

enum class WaitKind { None, Frame, Seconds, SecondsRealtime, Until };

// What a suspended routine waits for; kept in its scheduler entry.
struct RoutineEntry {
  uint64_t id = 0;
  Component* host = nullptr;
  Routine::Handle root;
  Routine::Handle current;  // innermost running child
  WaitKind wait = WaitKind::None;
  double wakeTime = 0;      // for Seconds / SecondsRealtime
  uint64_t readyFrame = 0;  // never resumed before this frame
  std::function<bool()> until;
  bool stopped = false;
  bool running = false;
};

struct WaitFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

struct WaitSecondsRealtime {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// Resumes on the first routine step (from the next frame on) where `predicate` holds.
struct WaitUntil {
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// The scheduler. One lives in the engine; components reach it through StartRoutine.
class Routines {
 public:
  Routines(const Time& time, Log& log) : time_(time), log_(log) {}
  ~Routines();
  Routines(const Routines&) = delete;
  Routines& operator=(const Routines&) = delete;

  RoutineHandle Start(Component& host, Routine routine);
  void Stop(RoutineHandle h);
  void StopHostedBy(const Component& host);
  // Resumes every routine whose wait is over. Called once per frame.
  void Step();
  bool IsRunning(RoutineHandle h) const;
  size_t Count() const;

 private:
  void Resume(RoutineEntry& e);
  void Finish(RoutineEntry& e);
  bool Ready(const RoutineEntry& e) const;
  void Compact();

  const Time& time_;
  Log& log_;
  std::vector<std::unique_ptr<RoutineEntry>> entries_;
  uint64_t nextId_ = 1;
  bool stepping_ = false;
};

}  // namespace yoink
