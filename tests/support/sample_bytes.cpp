/*
 * Fills a buffer with alternating 4096-byte blocks of text and seeded noise, the same for equal
 * arguments.
 */
#include "support/sample_bytes.h"

namespace testing_support {

std::vector<std::uint8_t> SampleBytes(std::size_t size, std::uint32_t seed) {
  static constexpr char kText[] = "the quick brown fish swims past the lazy net; ";
  std::vector<std::uint8_t> out(size);
  std::uint32_t state = seed * 2654435761u + 1;
  for (std::size_t i = 0; i < size; ++i) {
    // Bytes 0 to 4095 are text, 4096 to 8191 noise; shorter samples hold text only.
    if ((i / 4096) % 2 == 0) {
      out[i] = static_cast<std::uint8_t>(kText[i % (sizeof kText - 1)]);
    } else {
      state = state * 1664525u + 1013904223u;
      out[i] = static_cast<std::uint8_t>(state >> 24);
    }
  }
  return out;
}

}  // namespace testing_support
