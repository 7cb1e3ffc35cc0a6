/*
 * Turns a date-time value into text by walking a pattern, and builds such values from the system
 * clock. AppendDateTime checks the ranges, swaps an empty or one-letter format for a full pattern
 * and passes it to AppendCustom, which calls AppendToken until the pattern is used up. AppendToken
 * handles one run of a letter, one quoted text or one escaped character and moves the shared index
 * past it. Text goes straight into the caller's string, so a pattern error found midway leaves the
 * earlier part there.
 */
#include "platform/text/date_time.h"

#include <ctime>

#include "platform/text/format_error.h"
#include "platform/text/number_format.h"

namespace engine {
namespace {

constexpr const char* kDayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
constexpr const char* kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                       "July",    "August",   "September", "October", "November", "December"};

// The sign is written first and the rest uses the magnitude: -330 minutes gives "-5" for count 1,
// "-05" for 2 and "-05:30" from 3 on. Zero gets '+'.
void AppendOffset(std::string& out, int offset_minutes, int count) {
  out.push_back(offset_minutes < 0 ? '-' : '+');
  const int magnitude = offset_minutes < 0 ? -offset_minutes : offset_minutes;
  AppendDecimal(out, static_cast<std::uint64_t>(magnitude / 60), count >= 2 ? 2 : 1);
  if (count >= 3) {
    out.push_back(':');
    AppendDecimal(out, static_cast<std::uint64_t>(magnitude % 60), 2);
  }
}

int RunLength(std::string_view format, std::size_t at) {
  std::size_t end = at;
  while (end < format.size() && format[end] == format[at]) ++end;
  return static_cast<int>(end - at);
}

// Fraction digits ("f", "F") count in ten-millionths of a second, as the
// patterns allow up to seven of them; only the first three can be non-zero.
void AppendFraction(std::string& out, const DateTime& value, int count, bool trim_zeros) {
  if (count > 7) throw FormatError("date-time pattern has more than 7 fraction digits");
  char digits[7] = {static_cast<char>('0' + value.millisecond / 100), static_cast<char>('0' + value.millisecond / 10 % 10),
                    static_cast<char>('0' + value.millisecond % 10), '0', '0', '0', '0'};
  // Digits are cut, not rounded: 129 ms with count 2 gives "12". With trimming, 120 ms and count 3
  // also gives "12".
  int used = count;
  if (trim_zeros) {
    while (used > 0 && digits[used - 1] == '0') --used;
    if (used == 0) {
      // With no digits left, a '.' just before them would dangle, so "ss.FFF" at 5 seconds sharp
      // prints "05".
      if (!out.empty() && out.back() == '.') out.pop_back();
      return;
    }
  }
  out.append(digits, used);
}

void AppendToken(std::string& out, const DateTime& value, std::string_view format, std::size_t& i) {
  const char c = format[i];
  const int count = RunLength(format, i);
  // By default the whole run is one token; cases that take a single character or a quoted stretch
  // override this. It must never be zero, or AppendCustom would loop forever.
  std::size_t consumed = count;
  switch (c) {
    case 'd':
      // One or two letters give the day number, three the first three letters of the weekday
      // ("Mon"), more the full name. 'M' follows the same scheme for months.
      if (count <= 2) AppendDecimal(out, static_cast<std::uint64_t>(value.day), count);
      else out.append(kDayNames[value.DayOfWeek()], count == 3 ? 3 : std::string_view(kDayNames[value.DayOfWeek()]).size());
      break;
    case 'f':
    case 'F':
      AppendFraction(out, value, count, c == 'F');
      break;
    case 'g':
      out.append("A.D.");
      break;
    case 'h':
      // Hours 0 and 12 both print as 12, and 15 prints as 3.
      AppendDecimal(out, static_cast<std::uint64_t>(value.hour % 12 == 0 ? 12 : value.hour % 12), count >= 2 ? 2 : 1);
      break;
    case 'H':
      AppendDecimal(out, static_cast<std::uint64_t>(value.hour), count >= 2 ? 2 : 1);
      break;
    case 'K':
      // Repeats are not a run here: "KK" prints the offset twice.
      consumed = 1;
      AppendOffset(out, value.utc_offset_minutes, 3);
      break;
    case 'm':
      AppendDecimal(out, static_cast<std::uint64_t>(value.minute), count >= 2 ? 2 : 1);
      break;
    case 'M':
      if (count <= 2) AppendDecimal(out, static_cast<std::uint64_t>(value.month), count);
      else out.append(kMonthNames[value.month - 1], count == 3 ? 3 : std::string_view(kMonthNames[value.month - 1]).size());
      break;
    case 's':
      AppendDecimal(out, static_cast<std::uint64_t>(value.second), count >= 2 ? 2 : 1);
      break;
    case 't':
      if (count == 1) out.push_back(value.hour < 12 ? 'A' : 'P');
      else out.append(value.hour < 12 ? "AM" : "PM");
      break;
    case 'y':
      // Up to two letters keep only the year within its century, so 2024 gives 24.
      if (count <= 2) AppendDecimal(out, static_cast<std::uint64_t>(value.year % 100), count);
      else AppendDecimal(out, static_cast<std::uint64_t>(value.year), count);
      break;
    case 'z':
      AppendOffset(out, value.utc_offset_minutes, count);
      break;
    case '\'':
    case '"': {
      std::size_t j = i + 1;
      for (; j < format.size() && format[j] != c; ++j) {
        // A backslash inside quotes makes the next character literal, so an escaped quote does not
        // end the text.
        if (format[j] == '\\' && j + 1 < format.size()) ++j;
        out.push_back(format[j]);
      }
      if (j >= format.size()) throw FormatError("date-time pattern has an unclosed quote");
      // Counts both quotes: for 'T', j ends at i + 2 and three characters are consumed.
      consumed = j + 1 - i;
      break;
    }
    case '%':
      // Prints nothing itself. It makes a lone letter a custom pattern: "%d" is two characters
      // long, so it is not expanded as a standard format, and its 'd' prints the day number.
      if (i + 1 >= format.size() || format[i + 1] == '%') throw FormatError("date-time pattern has a stray '%'");
      consumed = 1;
      break;
    case '\\':
      if (i + 1 >= format.size()) throw FormatError("date-time pattern ends with '\\'");
      out.push_back(format[i + 1]);
      consumed = 2;
      break;
    default:
      consumed = 1;
      out.push_back(c);
      break;
  }
  i += consumed;
}

void AppendCustom(std::string& out, const DateTime& value, std::string_view format) {
  for (std::size_t i = 0; i < format.size();) AppendToken(out, value, format, i);
}

std::string_view StandardPattern(char letter) {
  switch (letter) {
    case 'd': return "MM/dd/yyyy";
    case 'D': return "dddd, dd MMMM yyyy";
    case 'f': return "dddd, dd MMMM yyyy HH:mm";
    case 'F': return "dddd, dd MMMM yyyy HH:mm:ss";
    case 'g': return "MM/dd/yyyy HH:mm";
    case 'G': return "MM/dd/yyyy HH:mm:ss";
    case 'm':
    case 'M': return "MMMM dd";
    case 'o':
    case 'O': return "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK";
    case 's': return "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
    case 't': return "HH:mm";
    case 'T': return "HH:mm:ss";
    case 'y':
    case 'Y': return "yyyy MMMM";
    default: throw FormatError(std::string("unknown standard date-time format '") + letter + "'");
  }
}

}  // namespace

DateTime DateTime::FromTimePoint(std::chrono::system_clock::time_point when) {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count();
  // Division truncates toward zero, so times before the epoch need a borrow to keep millis in
  // 0..999: -1 ms becomes second -1 and 999 ms.
  std::time_t seconds = static_cast<std::time_t>(ms / 1000);
  long long millis = ms % 1000;
  if (millis < 0) {
    millis += 1000;
    --seconds;
  }
  std::tm local{};
  localtime_r(&seconds, &local);
  DateTime result;
  result.year = local.tm_year + 1900;
  result.month = local.tm_mon + 1;
  result.day = local.tm_mday;
  result.hour = local.tm_hour;
  result.minute = local.tm_min;
  result.second = local.tm_sec;
  result.millisecond = static_cast<int>(millis);
  // tm_gmtoff is in seconds and includes daylight saving time at that moment.
  result.utc_offset_minutes = static_cast<int>(local.tm_gmtoff / 60);
  return result;
}

DateTime DateTime::Now() { return FromTimePoint(std::chrono::system_clock::now()); }

int DateTime::DayOfWeek() const {
  static constexpr int kMonthOffset[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  // January and February count as part of the previous year, so the leap day falls at the year's
  // end. For 2024-01-01, y is 2023 and the sum 2023 + 505 - 20 + 5 + 0 + 1 = 2514, which leaves 1,
  // Monday.
  const int y = month < 3 ? year - 1 : year;
  return (y + y / 4 - y / 100 + y / 400 + kMonthOffset[month - 1] + day) % 7;
}

void AppendDateTime(std::string& out, const DateTime& value, std::string_view format) {
  // Runs before anything is appended, and keeps the month and weekday lookups inside their tables.
  // Second 60 is let through for leap seconds.
  if (value.year < 1 || value.year > 9999 || value.month < 1 || value.month > 12 || value.day < 1 || value.day > 31 ||
      value.hour < 0 || value.hour > 23 || value.minute < 0 || value.minute > 59 || value.second < 0 ||
      value.second > 60 || value.millisecond < 0 || value.millisecond > 999)
    throw FormatError("date-time value is out of range");
  // Must come before the one-letter test, which then expands "G" like any other standard letter.
  if (format.empty()) format = "G";
  if (format.size() == 1) format = StandardPattern(format[0]);
  AppendCustom(out, value, format);
}

}  // namespace engine
