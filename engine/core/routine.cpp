#include "engine/core/routine.h"

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

#include <algorithm>

namespace yoink {

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> h) noexcept {
  promise_type& p = h.promise();
  if (p.continuation) {
    // A child ended: its parent becomes the innermost routine again and resumes now.
    if (p.entry) p.entry->current = Handle::from_address(p.continuation.address());
    return p.continuation;
  }
  return std::noop_coroutine();
}

std::coroutine_handle<> Routine::ChildAwaiter::await_suspend(Handle parent) noexcept {
  RoutineEntry* e = parent.promise().entry;
  child.promise().entry = e;
  child.promise().continuation = parent;
  if (e) e->current = child;
  return child;
}

void Routine::ChildAwaiter::await_resume() {
  if (child && child.promise().error) std::rethrow_exception(child.promise().error);
}

namespace {
RoutineEntry* EntryOf(Routine::Handle h) { return h.promise().entry; }
}  // namespace

// The scheduler fills readyFrame and the wake time; awaiters only record what they wait for.
void WaitFrame::await_suspend(Routine::Handle h) const noexcept {
  if (RoutineEntry* e = EntryOf(h)) {
    e->current = h;
    e->wait = WaitKind::Frame;
  }
}
void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
  if (RoutineEntry* e = EntryOf(h)) {
    e->current = h;
    e->wait = WaitKind::Seconds;
    e->wakeTime = seconds;  // relative; made absolute by the scheduler
  }
}
void WaitSecondsRealtime::await_suspend(Routine::Handle h) const noexcept {
  if (RoutineEntry* e = EntryOf(h)) {
    e->current = h;
    e->wait = WaitKind::SecondsRealtime;
    e->wakeTime = seconds;
  }
}
void WaitUntil::await_suspend(Routine::Handle h) const noexcept {
  if (RoutineEntry* e = EntryOf(h)) {
    e->current = h;
    e->wait = WaitKind::Until;
    e->until = predicate;
  }
}

Routines::~Routines() {
  for (auto& e : entries_)
    if (e->root) e->root.destroy();
}

RoutineHandle Routines::Start(Component& host, Routine routine) {
  if (!routine.Valid()) return {};
  auto entry = std::make_unique<RoutineEntry>();
  entry->id = nextId_++;
  entry->host = &host;
  entry->root = routine.Release();
  entry->current = entry->root;
  entry->root.promise().entry = entry.get();
  RoutineEntry& e = *entry;
  entries_.push_back(std::move(entry));
  ++host.routineCount_;
  Resume(e);  // the body runs up to its first wait now
  RoutineHandle h{e.id};
  if (e.stopped || e.root.done()) Finish(e);
  if (!stepping_) Compact();
  return h;
}

bool Routines::Ready(const RoutineEntry& e) const {
  if (time_.frameCount < e.readyFrame) return false;
  switch (e.wait) {
    case WaitKind::None:
    case WaitKind::Frame: return true;
    case WaitKind::Seconds: return time_.time + kTimeEpsilon >= e.wakeTime;
    case WaitKind::SecondsRealtime: return time_.unscaledTime + kTimeEpsilon >= e.wakeTime;
    case WaitKind::Until: return !e.until || e.until();
  }
  return true;
}

void Routines::Resume(RoutineEntry& e) {
  e.wait = WaitKind::None;
  e.until = nullptr;
  e.running = true;
  Routine::Handle h = e.current;
  h.resume();
  e.running = false;
  // Record when the new wait may end, measured from now.
  e.readyFrame = time_.frameCount + 1;
  if (e.wait == WaitKind::Seconds) e.wakeTime += time_.time;
  if (e.wait == WaitKind::SecondsRealtime) e.wakeTime += time_.unscaledTime;
  // An exception ends the routine; find it on the innermost frame that holds one.
  for (Routine::Handle f = e.current; f; ) {
    if (f.promise().error) {
      try {
        std::rethrow_exception(f.promise().error);
      } catch (const std::exception& ex) {
        log_.Error("routine on {} failed: {}", e.host ? e.host->Type().name : "?", ex.what());
      } catch (...) {
        log_.Error("routine on {} failed", e.host ? e.host->Type().name : "?");
      }
      e.stopped = true;
      break;
    }
    auto c = f.promise().continuation;
    f = c ? Routine::Handle::from_address(c.address()) : Routine::Handle{};
  }
}

void Routines::Finish(RoutineEntry& e) {
  if (!e.root) return;
  if (e.host) --e.host->routineCount_;
  e.root.destroy();
  e.root = {};
  e.current = {};
  e.stopped = true;
}

void Routines::Step() {
  stepping_ = true;
  // Routines started during this step already ran their first part; they wait for the next frame.
  size_t n = entries_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineEntry& e = *entries_[i];
    if (e.stopped || !e.root) continue;
    if (!Ready(e)) continue;
    Resume(e);
    if (e.stopped || e.root.done()) Finish(e);
  }
  stepping_ = false;
  Compact();
}

void Routines::Stop(RoutineHandle h) {
  for (auto& e : entries_)
    if (e->id == h.id && !e->stopped) {
      e->stopped = true;
      if (!e->running) Finish(*e);
    }
  if (!stepping_) Compact();
}

void Routines::StopHostedBy(const Component& host) {
  if (host.routineCount_ == 0) return;
  for (auto& e : entries_)
    if (e->host == &host && !e->stopped) {
      e->stopped = true;
      // A routine that stops its own host finishes once its current step returns.
      if (!e->running) Finish(*e);
    }
  if (!stepping_) Compact();
}

void Routines::Compact() {
  // Entries still running (a routine stopping itself mid-step) are finished here.
  for (auto& e : entries_)
    if (e->stopped && e->root && !e->running) Finish(*e);
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->root && !e->running; }),
                 entries_.end());
}

bool Routines::IsRunning(RoutineHandle h) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const auto& e) { return e->id == h.id && !e->stopped && e->root; });
}

size_t Routines::Count() const {
  return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->stopped && e->root; }));
}

}  // namespace yoink
