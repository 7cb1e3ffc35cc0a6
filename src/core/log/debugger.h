// Checks that report a failed condition through Nox::LogManager, and asserts
// that throw (a script error when called from Lua).
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/log/log_arg.h"

namespace Nox {

class Debugger {
 public:
  // True when `obj` is set; else logs "[!!!]" and the text (or "[Check Null] Failed!").
  static bool Check(const void* obj, std::string_view formatStr = {}, const LogArgs& args = {});
  // True when `result`; else logs "[!!!]" and the text (or "Check Failed!").
  static bool Check(bool result, std::string_view formatStr = {}, const LogArgs& args = {});

  // Throws std::runtime_error "[Error]HH:mm:ss.fff Assert Failed! <msg>" when the condition fails.
  static void Assert(bool result, std::string_view msg, const LogArgs& args = {});
  static void Assert(bool result) { Assert(result, {}, {}); }
  static void Assert(int32_t result) { Assert(result != 0, {}, {}); }
  static void Assert(int64_t result) { Assert(result != 0, {}, {}); }
  static void Assert(const void* obj) { Assert(obj != nullptr, {}, {}); }
};

}  // namespace Nox
