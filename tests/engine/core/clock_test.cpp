// Dates the game saves and reads back, and the settable clock days are counted by.

#include "engine/core/clock.h"

#include <gtest/gtest.h>

namespace yoink {
namespace {

// Takes date texts through a parse, write and parse again, refuses malformed or impossible ones,
// then counts days and runs a set clock over midnight.
TEST(LocalDateTime, ParsesWhatItWritesAndRefusesEverythingElse) {
  for (const char* ok : {"2026-12-23T10:00:00", "2026-12-23T10:00", "2026-12-23 10:00:05", "2026-12-23", "2024-02-29T23:59:59"}) {
    auto t = LocalDateTime::Parse(ok);
    ASSERT_TRUE(t) << ok;
    EXPECT_EQ(LocalDateTime::Parse(t->ToText()), t) << ok;
  }
  for (const char* bad : {"", "2026-12-23T10:00junk", "2026-13-01", "2026-04-31", "2025-02-29", "2026-12-23T24:00",
                          "99999999999999999999-01-01", "2026-1-1", "12/23/2026", "2026-12-23T10"})
    EXPECT_FALSE(LocalDateTime::Parse(bad)) << bad;
}

TEST(LocalDateTime, WeekdayAndDayDifferences) {
  auto t = *LocalDateTime::Parse("2026-12-23");
  EXPECT_EQ(t.dayOfWeek, 3);  // a Wednesday
  // Eight days lead to December 31 and one more to January 1, so the count has to cross the year
  // end.
  EXPECT_EQ(t.DaysUntil(*LocalDateTime::Parse("2027-01-01")), 9);
  EXPECT_EQ(t.DaysUntil(t), 0);
}

TEST(Clock, SetClockRunsOnWithEngineTime) {
  Clock clock;
  clock.Set(*LocalDateTime::Parse("2026-12-23T23:59:30"), 100.0);
  EXPECT_EQ(clock.Now().ToText(), "2026-12-23T23:59:30");
  // Set tied the date to engine time 100.0, so 31 seconds have passed by 131.0 and 23:59:30
  // becomes 00:00:01.
  clock.Tick(131.0);
  EXPECT_EQ(clock.Now().ToText(), "2026-12-24T00:00:01") << "a scripted run crosses midnight";
}

}  // namespace
}  // namespace yoink
