// Base64 with the standard alphabet and '=' padding (what the launch argument
// and the tools' text outputs use).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/codec/bytes.h"

namespace engine {

class Base64 {
 public:
  static std::string Encode(ByteView bytes);
  // None for characters outside the alphabet, wrong padding or a length that
  // is not a multiple of four. ASCII whitespace between groups is skipped.
  static std::optional<Bytes> Decode(std::string_view text);
};

}  // namespace engine
