/*
 * Sends each call to the engine console's log, warning or error entry. The format forms first fill
 * the text through Formatted, so arguments that do not fit cost the values but not the line.
 * Overloads with a leading context drop it and hand on to the form without one.
 */
#include "core/log/log_helper.h"

#include "platform/console/console.h"

namespace {

// A format whose arguments do not fit is written as it stands.
std::string Formatted(std::string_view format, const LogArgs& args) {
  try {
    return FormatLogArgs(format, args);
  } catch (const std::exception&) {
    // The caller gets no sign of the mismatch: the placeholders simply stay visible in the printed
    // line.
    return std::string(format);
  }
}

}  // namespace

void LogHelper::Log(std::string_view message, const engine::Object*) { engine::Console::Log(message); }
void LogHelper::LogFormat(std::string_view format, const LogArgs& args) { engine::Console::Log(Formatted(format, args)); }
void LogHelper::LogFormat(const engine::Object*, std::string_view format, const LogArgs& args) {
  LogFormat(format, args);
}
void LogHelper::LogWarning(std::string_view message, const engine::Object*) { engine::Console::Warning(message); }
void LogHelper::LogWarningFormat(std::string_view format, const LogArgs& args) {
  engine::Console::Warning(Formatted(format, args));
}
void LogHelper::LogWarningFormat(const engine::Object*, std::string_view format, const LogArgs& args) {
  LogWarningFormat(format, args);
}
void LogHelper::LogError(std::string_view message, const engine::Object*) { engine::Console::Error(message); }
void LogHelper::LogErrorFormat(std::string_view format, const LogArgs& args) {
  engine::Console::Error(Formatted(format, args));
}
void LogHelper::LogErrorFormat(const engine::Object*, std::string_view format, const LogArgs& args) {
  LogErrorFormat(format, args);
}
