// Reusable text builders, so frequent formatting does not make a new buffer
// each time. The builders are shared and unlocked (main thread only): copy a
// result out before the next call.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/text/format.h"

class QString {
 public:
  QString() = default;

  // The shared builder, emptied; the caller appends to it and copies the text
  // out before anyone else takes it.
  static std::string& GetShareStringBuilder();
  // Composite formatting ("{0}" placeholders); throws engine::FormatError
  // when the format and its arguments do not fit.
  static std::string Format(std::string_view src, std::span<const engine::FormatArg> args);
  static std::string Concat(std::string_view s1, std::string_view s2);
  static std::string Concat(std::string_view s1, std::string_view s2, std::string_view s3);
};
