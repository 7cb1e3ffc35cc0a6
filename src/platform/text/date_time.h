// A calendar date and local time of day with millisecond precision: what log
// lines and file stamps print. It is a plain value; Now() reads the clock.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace engine {

struct DateTime {
  int year = 1;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;
  int utc_offset_minutes = 0;  // of the local zone at that moment ("zzz" prints it)

  static DateTime Now();
  static DateTime FromTimePoint(std::chrono::system_clock::time_point when);

  // 0 = Sunday ... 6 = Saturday.
  int DayOfWeek() const;

  bool operator==(const DateTime&) const = default;
};

// Appends `value` in the date-time format `format` (custom patterns such as
// "yyyy-MM-dd HH:mm:ss.ff", or one standard letter: d D f F g G M o s t T Y;
// empty means "G"). Throws FormatError on an unknown standard letter.
void AppendDateTime(std::string& out, const DateTime& value, std::string_view format);

}  // namespace engine
