// Deterministic test payloads: half repeated text, half noise, so packers have
// something to find and ciphers something to scramble.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace testing_support {

std::vector<std::uint8_t> SampleBytes(std::size_t size, std::uint32_t seed = 1);

// The sizes every codec round trip covers: empty, below, at and past one word, and 1 MiB.
inline constexpr std::size_t kRoundTripSizes[] = {0, 1, 3, 4, 5, 1u << 20};

}  // namespace testing_support
