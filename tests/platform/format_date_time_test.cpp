/*
 * Checks how a DateTime turns into text through standard one-letter specifiers and custom
 * patterns, how weekdays are computed, and how a system clock value becomes local date fields. A
 * field outside its range must throw before it can be used to look up a name.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/text/format.h"

namespace {

using engine::DateTime;
using engine::Format;

struct DateCase {
  DateTime value;
  const char* specifier;
  const char* expected;
};

TEST(FormatDateTime, Patterns) {
  // The last two fields are milliseconds and the offset from UTC in minutes: 480 prints as +08:00.
  const DateTime t{2024, 3, 9, 13, 4, 5, 67, 480};
  DateTime whole_second = t;
  whole_second.millisecond = 0;
  DateTime half_second = t;
  half_second.millisecond = 500;
  DateTime midnight = t;
  midnight.hour = 0;
  DateTime west = t;
  west.utc_offset_minutes = -330;
  // A lone d is the standard short date, while %d makes it a pattern and prints just the day. FFF
  // drops trailing zeros, and the dot as well when nothing is left.
  const DateCase cases[] = {
      {t, "yyyy-MM-dd HH:mm:ss.ff", "2024-03-09 13:04:05.06"},
      {t, "HH:mm:ss.fff", "13:04:05.067"},
      {t, "HH:mm:ss.ffff", "13:04:05.0670"},
      {t, "yy/M/d h:m:s tt", "24/3/9 1:4:5 PM"},
      {t, "ddd, dd MMM yyyy", "Sat, 09 Mar 2024"},
      {t, "dddd MMMM", "Saturday March"},
      {t, "ss.FFF", "05.067"},
      {whole_second, "ss.FFF", "05"},
      {half_second, "ss.FFF", "05.5"},
      {t, "zzz|zz|z", "+08:00|+08|+8"},
      {west, "zzz", "-05:30"},
      {t, "'Day' d", "Day 9"},
      {t, "\\d d", "d 9"},
      {t, "%d", "9"},
      {t, "%y|yyyyy", "24|02024"},
      {midnight, "h tt|t", "12 AM|A"},
      {t, "", "03/09/2024 13:04:05"},
      {t, "d", "03/09/2024"},
      {t, "T", "13:04:05"},
      {t, "y", "2024 March"},
      {t, "o", "2024-03-09T13:04:05.0670000+08:00"},
  };
  for (const auto& c : cases) EXPECT_EQ(Format(std::string("{0:") + c.specifier + "}", c.value), c.expected) << c.specifier;
}

// Days count from Sunday as 0 to Saturday as 6.
TEST(FormatDateTime, DayOfWeek) {
  EXPECT_EQ((DateTime{1970, 1, 1}.DayOfWeek()), 4);
  EXPECT_EQ((DateTime{2000, 1, 1}.DayOfWeek()), 6);
  EXPECT_EQ((DateTime{2024, 2, 29}.DayOfWeek()), 4);
  EXPECT_EQ((DateTime{2023, 12, 31}.DayOfWeek()), 0);
}

TEST(FormatDateTime, OutOfRangeValuesFailInsteadOfReadingPastTables) {
  EXPECT_THROW((void)Format("{0:MMMM}", DateTime{2024, 13, 1}), engine::FormatError);
  EXPECT_THROW((void)Format("{0}", DateTime{2024, 1, 1, 25}), engine::FormatError);
}

TEST(FormatDateTime, FromTimePointIsLocalWithMilliseconds) {
  const char* old = std::getenv("TZ");
  // Copied because setenv may invalidate the pointer that getenv returned.
  const std::string saved = old ? old : "";
  setenv("TZ", "UTC", 1);
  tzset();
  const auto when = std::chrono::system_clock::from_time_t(86400) + std::chrono::milliseconds(1234);
  const DateTime t = DateTime::FromTimePoint(when);
  // One millisecond before the epoch must round down to second 59 with 999 ms, not toward zero.
  const auto before = std::chrono::system_clock::from_time_t(0) - std::chrono::milliseconds(1);
  const DateTime b = DateTime::FromTimePoint(before);
  // The time zone belongs to the whole process, so it is restored before the checks run.
  if (old) setenv("TZ", saved.c_str(), 1);
  else unsetenv("TZ");
  tzset();
  EXPECT_EQ(t, (DateTime{1970, 1, 2, 0, 0, 1, 234, 0}));
  EXPECT_EQ(b, (DateTime{1969, 12, 31, 23, 59, 59, 999, 0}));
  const DateTime now = DateTime::Now();
  EXPECT_GE(now.year, 2024);
}

}  // namespace
