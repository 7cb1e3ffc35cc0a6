// One argument of a log record's composite format. Records wait in queues and
// are formatted later on whichever thread drains them, so an argument owns its
// value (engine::FormatArg only refers to the caller's).
#pragma once

#include <concepts>
#include <cstdint>
#include <exception>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/text/date_time.h"
#include "platform/text/format.h"

class LogArg {
 public:
  template <std::same_as<bool> B>
  LogArg(B value) : value_(value) {}  // NOLINT(google-explicit-constructor)
  template <std::integral T>
    requires(!std::same_as<T, bool>)
  LogArg(T value) : value_(Widen(value)) {}  // NOLINT(google-explicit-constructor)
  LogArg(float value) : value_(value) {}     // NOLINT(google-explicit-constructor)
  LogArg(double value) : value_(value) {}    // NOLINT(google-explicit-constructor)
  LogArg(std::string value) : value_(std::move(value)) {}                  // NOLINT(google-explicit-constructor)
  LogArg(std::string_view value) : value_(std::string(value)) {}           // NOLINT(google-explicit-constructor)
  LogArg(const char* value) : value_(std::string(value ? value : "")) {}   // NOLINT(google-explicit-constructor)
  LogArg(const engine::DateTime& value) : value_(value) {}                 // NOLINT(google-explicit-constructor)
  // An error reads as its full text: its type, then its message.
  LogArg(const std::exception& error) : value_(ErrorText(error)) {}       // NOLINT(google-explicit-constructor)

  engine::FormatArg ToFormatArg() const;
  static std::string ErrorText(const std::exception& error);

 private:
  template <class T>
  static auto Widen(T value) {
    if constexpr (std::signed_integral<T> && sizeof(T) <= 4) return static_cast<int32_t>(value);
    else if constexpr (std::signed_integral<T>) return static_cast<int64_t>(value);
    else if constexpr (sizeof(T) <= 4) return static_cast<uint32_t>(value);
    else return static_cast<uint64_t>(value);
  }

  std::variant<bool, int32_t, int64_t, uint32_t, uint64_t, float, double, std::string, engine::DateTime> value_;
};

using LogArgs = std::vector<LogArg>;

// Formats `format` with `args`; throws engine::FormatError when they do not fit.
std::string FormatLogArgs(std::string_view format, std::span<const LogArg> args);
