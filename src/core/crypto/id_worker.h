// Time-based 64-bit ids for the scripts: milliseconds since 1970-01-01 UTC in
// the high bits, a random 1..14 in the low four (main thread: it draws from
// the engine's random generator).
#pragma once

#include <cstdint>
#include <string>

class IdWorker {
 public:
  static constexpr std::int32_t sequenceBits = 4;
  static constexpr std::int32_t maxSeq = (1 << sequenceBits) - 1;

  static std::int64_t NextId();
  // NextId in lower-case hexadecimal, no prefix, no leading zeros.
  static std::string IdString();
};
