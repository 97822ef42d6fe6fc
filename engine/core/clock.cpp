/*
 * Converts between calendar dates and seconds counted from 1970-01-01, reads and writes dates as
 * text, and tells the local time. Dates pass through one integer day count: DaysFromCivil makes
 * it, and FromCalendarSeconds undoes it while filling in the weekday and day of year. Parse uses
 * that round trip to check a date, and Clock uses it to run on from a set moment. The arithmetic
 * knows no time zone; local time comes in only where the system clock is read.
 */
#include "engine/core/clock.h"

#include <fmt/format.h>

#include <ctime>

namespace yoink {

namespace {
// Days from 1970-01-01 of a civil date (proleptic Gregorian), and back.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Counts the year from March, so a leap day comes last and one formula covers the month lengths.
  // For 1970-01-01, y becomes 1969 and doy 306, and the result is 0.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

LocalDateTime FromCalendarSeconds(int64_t s) {
  // Rounds down before 1970 too, so rem stays within 0..86399: s = -1 gives day -1 and rem 86399.
  int64_t days = s >= 0 ? s / 86400 : (s - 86399) / 86400;
  int64_t rem = s - days * 86400;
  const int64_t z = days + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t y = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  LocalDateTime t;
  t.year = static_cast<int>(y + (m <= 2));
  t.month = static_cast<int>(m);
  t.day = static_cast<int>(d);
  t.hour = static_cast<int>(rem / 3600);
  t.minute = static_cast<int>(rem / 60 % 60);
  t.second = static_cast<int>(rem % 60);
  // The remainder can be as low as -6; adding 11 keeps the sum positive and makes day 0 come out
  // as 4.
  t.dayOfWeek = static_cast<int>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
  t.dayOfYear = static_cast<int>(days - DaysFromCivil(t.year, 1, 1) + 1);
  return t;
}

int64_t CalendarSeconds(const LocalDateTime& t) {
  return DaysFromCivil(t.year, static_cast<unsigned>(t.month), static_cast<unsigned>(t.day)) * 86400 + t.hour * 3600 +
         t.minute * 60 + t.second;
}
}  // namespace

std::string LocalDateTime::ToText() const {
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", year, month, day, hour, minute, second);
}

namespace {
// Reads exactly `digits` decimal digits at `pos`, advancing it.
bool ReadNumber(std::string_view text, size_t& pos, size_t digits, int& out) {
  // A failed read leaves both pos and out as they were.
  if (pos + digits > text.size()) return false;
  int v = 0;
  for (size_t i = 0; i < digits; ++i) {
    char c = text[pos + i];
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  pos += digits;
  out = v;
  return true;
}
bool Expect(std::string_view text, size_t& pos, char c) {
  if (pos >= text.size() || text[pos] != c) return false;
  ++pos;
  return true;
}
}  // namespace

std::optional<LocalDateTime> LocalDateTime::Parse(std::string_view text) {
  // "YYYY-MM-DD", optionally followed by "THH:MM" or " HH:MM", optionally ":SS"; nothing after.
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  size_t pos = 0;
  if (!ReadNumber(text, pos, 4, y) || !Expect(text, pos, '-') || !ReadNumber(text, pos, 2, mo) || !Expect(text, pos, '-') ||
      !ReadNumber(text, pos, 2, d))
    return std::nullopt;
  if (pos < text.size()) {
    // Once a separator is there, hours and minutes must follow; a date with a bare "T" is refused.
    if (text[pos] != 'T' && text[pos] != ' ') return std::nullopt;
    ++pos;
    if (!ReadNumber(text, pos, 2, h) || !Expect(text, pos, ':') || !ReadNumber(text, pos, 2, mi)) return std::nullopt;
    if (pos < text.size() && (!Expect(text, pos, ':') || !ReadNumber(text, pos, 2, s))) return std::nullopt;
    if (pos != text.size()) return std::nullopt;
  }
  if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 59) return std::nullopt;
  LocalDateTime t;
  t.year = y;
  t.month = mo;
  t.day = d;
  t.hour = h;
  t.minute = mi;
  t.second = s;
  // Normalise (fills the weekday); a day past the month's end ("2026-04-31") is refused.
  LocalDateTime n = FromCalendarSeconds(CalendarSeconds(t));
  if (n.day != d || n.month != mo) return std::nullopt;
  return n;
}

int64_t LocalDateTime::DaysUntil(const LocalDateTime& o) const {
  // The time of day plays no part: 23:59 to 00:01 on the next day is 1. Negative when `o` is
  // earlier.
  return DaysFromCivil(o.year, static_cast<unsigned>(o.month), static_cast<unsigned>(o.day)) -
         DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
}

LocalDateTime Clock::Now() const {
  // Drops fractions of a second: set to 10:00:00 at unscaled time 5.0, a tick of 7.9 reads
  // 10:00:02.
  if (fixed_) return FromCalendarSeconds(*fixed_ + static_cast<int64_t>(unscaledNow_ - setAt_));
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  LocalDateTime t;
  t.year = local.tm_year + 1900;
  t.month = local.tm_mon + 1;
  t.day = local.tm_mday;
  t.hour = local.tm_hour;
  t.minute = local.tm_min;
  t.second = local.tm_sec;
  t.dayOfWeek = local.tm_wday;
  t.dayOfYear = local.tm_yday + 1;
  return t;
}

void Clock::Set(const LocalDateTime& at, double unscaledNow) {
  fixed_ = CalendarSeconds(at);
  setAt_ = unscaledNow;
  // Lets Now() return `at` straight away, instead of measuring from an older Tick.
  unscaledNow_ = unscaledNow;
}

}  // namespace yoink
