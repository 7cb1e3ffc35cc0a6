/*
 * Encodes a real one-pixel PNG, then patches its header in place.
 */
#include "support/png_bytes.h"

#include "platform/assets/texture2d.h"

namespace testing_support {
namespace {

void PutBe32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
}

std::uint32_t Crc32(const std::uint8_t* data, std::size_t n) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < n; ++i) {
    crc ^= data[i];
    // Subtracting the low bit from zero gives an all-ones or all-zero mask, so the polynomial
    // applies without a branch.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

}  // namespace

std::vector<std::uint8_t> PngClaimingSize(std::uint32_t width, std::uint32_t height) {
  engine::Texture2D pixel(1, 1);
  pixel.SetPixel(0, 0, {9, 8, 7, 6});
  std::vector<std::uint8_t> png = pixel.EncodeToPNG();
  // Signature (8), then IHDR: length (4), type (4), width and height, the rest, checksum at 29.
  PutBe32(png, 16, width);
  PutBe32(png, 20, height);
  // Runs after both sizes are patched: 4 type bytes plus 13 data bytes, offsets 12 to 28.
  PutBe32(png, 29, Crc32(png.data() + 12, 17));
  return png;
}

}  // namespace testing_support
