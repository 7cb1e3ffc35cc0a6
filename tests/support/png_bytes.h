// PNG files for the loaders' refusal tests.
#pragma once

#include <cstdint>
#include <vector>

namespace testing_support {

// A whole, valid one-pixel PNG whose header (checksum fixed) claims
// `width` x `height`: what a hostile server sends to make a loader allocate.
std::vector<std::uint8_t> PngClaimingSize(std::uint32_t width, std::uint32_t height);

}  // namespace testing_support
