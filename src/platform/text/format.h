// The composite formatter every message and log line goes through, in the
// notation the game's texts are written in:
//   "{0}"  "{1:F7}"  "{3:0.##}"  "{0:x2}"  "{0,-10}"  "{0,8:F2}"
//   "{0:yyyy-MM-dd HH:mm:ss.ff}"  "{{" and "}}" for literal braces.
// Culture-neutral: '.' decimal point, ',' group separator, "True"/"False".
// A float or double with no specifier prints the shortest text that reads back
// to the same value. Details and the supported specifiers: docs/text.md.
#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/text/date_time.h"
#include "platform/text/format_error.h"

namespace engine {

// One argument of a composite format. It refers to the caller's value and
// lives only for the call.
class FormatArg {
 public:
  template <std::same_as<bool> B>
  FormatArg(B value) : kind_(Kind::Bool), bool_(value) {}  // NOLINT(google-explicit-constructor)
  FormatArg(char value) : kind_(Kind::Char), char_(value) {}  // NOLINT(google-explicit-constructor)
  template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>)
  FormatArg(T value)  // NOLINT(google-explicit-constructor)
      : kind_(Kind::Integer),
        integer_{value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value), value < 0,
                 static_cast<int>(sizeof(T))} {}
  FormatArg(float value) : kind_(Kind::Float), float_(value) {}       // NOLINT(google-explicit-constructor)
  FormatArg(double value) : kind_(Kind::Double), double_(value) {}    // NOLINT(google-explicit-constructor)
  FormatArg(long double value) : FormatArg(static_cast<double>(value)) {}  // NOLINT(google-explicit-constructor)
  FormatArg(std::string_view value) : kind_(Kind::String), string_(value) {}  // NOLINT(google-explicit-constructor)
  FormatArg(const std::string& value) : FormatArg(std::string_view(value)) {}  // NOLINT(google-explicit-constructor)
  FormatArg(const char* value)  // NOLINT(google-explicit-constructor)
      : FormatArg(value ? std::string_view(value) : std::string_view()) {}
  FormatArg(const DateTime& value) : kind_(Kind::DateTime), date_time_(&value) {}  // NOLINT(google-explicit-constructor)

  // Appends the value in `format` (the text after ':' in the placeholder).
  void AppendTo(std::string& out, std::string_view format) const;

 private:
  enum class Kind { Bool, Char, Integer, Float, Double, String, DateTime };
  struct Integer {
    std::uint64_t magnitude;
    bool negative;
    int byte_width;
  };
  Kind kind_;
  union {
    bool bool_;
    char char_;
    Integer integer_;
    float float_;
    double double_;
    std::string_view string_;
    const DateTime* date_time_;
  };
};

// Appends `format` with its placeholders filled from `args`; throws FormatError.
void FormatArgsTo(std::string& out, std::string_view format, std::span<const FormatArg> args);

template <class... Args>
void FormatTo(std::string& out, std::string_view format, const Args&... args) {
  const std::array<FormatArg, sizeof...(Args)> list{FormatArg(args)...};
  FormatArgsTo(out, format, list);
}

// Throws FormatError when `format` is malformed or a specifier does not fit its argument.
template <class... Args>
std::string Format(std::string_view format, const Args&... args) {
  std::string out;
  FormatTo(out, format, args...);
  return out;
}

// Never throws: false (and `out` as it was) when Format would have thrown.
template <class... Args>
bool TryFormatTo(std::string& out, std::string_view format, const Args&... args) noexcept {
  const std::size_t size = out.size();
  try {
    FormatTo(out, format, args...);
    return true;
  } catch (...) {
    out.resize(size);
    return false;
  }
}

// Never throws: empty when Format would have thrown.
template <class... Args>
std::optional<std::string> TryFormat(std::string_view format, const Args&... args) noexcept {
  try {
    std::string out;
    FormatTo(out, format, args...);
    return out;
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace engine
