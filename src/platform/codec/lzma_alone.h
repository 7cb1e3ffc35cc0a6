// LZMA-alone: 5 bytes of coder properties, the uncompressed length as a signed
// 64-bit little-endian integer, then the LZMA stream without an end marker.
// Reading stops after the declared length; an end marker that follows it is
// accepted, as other decoders do.
// Writes always use the coder defaults the readers expect (dictionary 2^22,
// lc 3, lp 0, pb 2, 32 fast bytes, BT4), so every output starts 5D 00 00 40 00.
#pragma once

#include <cstddef>
#include <string>

#include "platform/codec/bytes.h"

namespace engine {

class LzmaAlone {
 public:
  static constexpr std::size_t kHeaderSize = 13;
  // Lengths a reader accepts; -1 (the unknown-length, end-marker form) never.
  static constexpr long long kMaxLength = 0x7FFFFFFF;

  // Appends the packed form of `plain` to `out`; false (and why) only when the
  // coder cannot start or `plain` is longer than kMaxLength.
  static bool Encode(ByteView plain, Bytes& out, std::string* error = nullptr);

  // Appends the unpacked bytes to `out`. On failure `out` keeps what was
  // decoded so far and `error` says why. What is reserved up front is bounded
  // by what the input can plausibly decode to, never by the declared length alone.
  static bool Decode(ByteView packed, Bytes& out, std::string* error = nullptr);

  // The declared length of a packed buffer, or -2 when it is shorter than the header.
  static long long DeclaredLength(ByteView packed);
};

}  // namespace engine
