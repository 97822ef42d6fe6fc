#pragma once
// The local wall clock the game reads for days and dates. Normally the system
// clock; tests and scripts set it to a chosen moment, from which it then runs on
// with the engine's unscaled time, so a scripted day change is deterministic.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace yoink {

struct LocalDateTime {
  int year = 1970, month = 1, day = 1;  // month 1-12, day 1-31
  int hour = 0, minute = 0, second = 0;
  int dayOfWeek = 4;  // 0 Sunday .. 6 Saturday
  int dayOfYear = 1;  // 1-366

  // "2026-12-23T10:00:00": the text form saved dates use; Parse reads it back,
  // and also accepts "2026-12-23T10:00" and "2026-12-23 10:00:00".
  std::string ToText() const;
  static std::optional<LocalDateTime> Parse(std::string_view text);
  // Same calendar day.
  bool SameDay(const LocalDateTime& o) const { return year == o.year && month == o.month && day == o.day; }
  // Whole days from this date to `o` by the calendar (local midnight to midnight).
  int64_t DaysUntil(const LocalDateTime& o) const;
  friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
};

class Clock {
 public:
  // Local time now.
  LocalDateTime Now() const;
  // From now on the clock reads `at` plus the unscaled time elapsed since this call.
  void Set(const LocalDateTime& at, double unscaledNow);
  void UseSystemClock() { fixed_.reset(); }
  // The engine tells the clock its unscaled time every frame.
  void Tick(double unscaledNow) { unscaledNow_ = unscaledNow; }
  bool IsSet() const { return fixed_.has_value(); }

 private:
  std::optional<int64_t> fixed_;  // seconds since the epoch of `at`, in local calendar terms
  double setAt_ = 0;
  double unscaledNow_ = 0;
};

}  // namespace yoink
