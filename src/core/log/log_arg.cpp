/*
 * Bridges owned log arguments to the engine formatter, which only borrows them.
 */
#include "core/log/log_arg.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

engine::FormatArg LogArg::ToFormatArg() const {
  return std::visit([](const auto& v) { return engine::FormatArg(v); }, value_);
}

std::string LogArg::ErrorText(const std::exception& error) {
  // typeid on the reference sees the object's real class, so a runtime_error passed as
  // std::exception reads "std::runtime_error: text".
  const char* mangled = typeid(error).name();
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  return std::string(status == 0 && name ? name.get() : mangled) + ": " + error.what();
}

std::string FormatLogArgs(std::string_view format, std::span<const LogArg> args) {
  std::vector<engine::FormatArg> list;
  list.reserve(args.size());
  // These entries refer to values inside args, which must stay alive until FormatArgsTo returns.
  for (const auto& a : args) list.push_back(a.ToFormatArg());
  std::string out;
  engine::FormatArgsTo(out, format, list);
  return out;
}
