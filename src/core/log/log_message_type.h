// Levels of Log's records and thresholds of its sinks: 1 to 8 rise in
// severity, 9 to 12 are special kinds (the console's load line, input line
// and prompt among them).
#pragma once

#include <cstdint>
#include <string_view>

enum class LogMessageType : int32_t {
  MSG_NONE = 0,
  MSG_STATUS = 1,
  MSG_SQL = 2,
  MSG_DEBUG = 3,
  MSG_INFO = 4,
  MSG_NOTICE = 5,
  MSG_WARNING = 6,
  MSG_ERROR = 7,
  MSG_FATALERROR = 8,
  MSG_HACK = 9,
  MSG_LOAD = 10,
  MSG_INPUT = 11,
  MSG_DOS_PROMPT = 12,
};

inline constexpr int kLogMessageTypeCount = 13;

// "MSG_NONE" ... "MSG_DOS_PROMPT"; empty for a value outside the enumeration.
std::string_view LogMessageTypeName(LogMessageType type);
