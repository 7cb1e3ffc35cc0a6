/*
 * Turns a LogMessageType into its name through a table indexed by the numeric value.
 */
#include "core/log/log_message_type.h"

namespace {

// The order must follow the enumeration: MSG_ERROR is 7, so its name sits at index 7.
constexpr std::string_view kNames[kLogMessageTypeCount] = {
    "MSG_NONE",  "MSG_STATUS",     "MSG_SQL",  "MSG_DEBUG", "MSG_INFO",  "MSG_NOTICE",     "MSG_WARNING",
    "MSG_ERROR", "MSG_FATALERROR", "MSG_HACK", "MSG_LOAD",  "MSG_INPUT", "MSG_DOS_PROMPT",
};

}  // namespace

std::string_view LogMessageTypeName(LogMessageType type) {
  const auto i = static_cast<int32_t>(type);
  return i >= 0 && i < kLogMessageTypeCount ? kNames[i] : std::string_view();
}
