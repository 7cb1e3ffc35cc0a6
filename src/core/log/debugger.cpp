/*
 * Builds the texts of failed checks and asserts. Both Check overloads log through Fail and return
 * false, so the caller can go on; Assert puts the time before its text and throws it.
 */
#include "core/log/debugger.h"

#include "core/log/log_manager.h"
#include "platform/text/date_time.h"
#include "platform/text/format.h"

namespace Nox {
namespace {

bool Fail(std::string_view formatStr, std::string_view fallback, const LogArgs& args) {
  LogManager::Error("[!!!]" + std::string(formatStr.empty() ? fallback : formatStr), args);
  return false;
}

}  // namespace

// An object pointer picks this overload, because C++ ranks its conversion to a void pointer above
// the one to bool.
bool Debugger::Check(const void* obj, std::string_view formatStr, const LogArgs& args) {
  return obj ? true : Fail(formatStr, "[Check Null] Failed!", args);
}

bool Debugger::Check(bool result, std::string_view formatStr, const LogArgs& args) {
  return result ? true : Fail(formatStr, "Check Failed!", args);
}

void Debugger::Assert(bool result, std::string_view msg, const LogArgs& args) {
  if (result) return;
  std::string text = "[Error]" + engine::Format("{0:HH:mm:ss.fff}", engine::DateTime::Now()) + " Assert Failed! ";
  if (!msg.empty()) {
    // Holds the raw text first, which stays in place when formatting throws.
    std::string formatted = std::string(msg);
    if (!args.empty()) {
      try {
        formatted = FormatLogArgs(msg, args);
      } catch (const std::exception&) {
        // The assert's own text is what matters; its arguments did not fit.
      }
    }
    text += formatted;
  }
  throw std::runtime_error(text);
}

}  // namespace Nox
