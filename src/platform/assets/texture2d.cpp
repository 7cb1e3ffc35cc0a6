/*
 * Stores RGBA pixels, decodes PNG bytes into them with libspng and encodes them with libpng.
 * Memory runs bottom-up and PNG top-down, so decoding swaps the rows and encoding passes a
 * negative stride. Decoding fills a local buffer and touches the members only at the very end, so
 * a failure leaves the texture as it was.
 */
#include "platform/assets/texture2d.h"

#include <png.h>
#include <spng.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/console/console.h"

namespace engine {

NOX_ASSET_TYPE(Texture2D, Asset, "Texture2D")

static_assert(sizeof(Color32) == 4, "pixels are handed to libpng as packed RGBA");

namespace {

// Rows run bottom-up in memory and top-down in PNG: a negative stride (counted
// in components, four per RGBA pixel) flips them when encoding.
png_int_32 FlippedStride(int width) { return -static_cast<png_int_32>(width) * 4; }

}  // namespace

// Negative sides become 0 before the pixel count is computed from them; the members' declaration
// order guarantees that. New pixels are all zero, which is transparent black.
Texture2D::Texture2D(int width, int height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_)) {}

// Reads outside the texture take the nearest edge pixel: on a 4 x 4 texture (9, -2) reads (3, 0).
// The inner max keeps the upper bound from dropping below 0 when a side is empty, as std::clamp
// requires.
Color32 Texture2D::GetPixel(int x, int y) const {
  x = std::clamp(x, 0, std::max(width_ - 1, 0));
  y = std::clamp(y, 0, std::max(height_ - 1, 0));
  return pixels_.empty() ? Color32{} : pixels_[static_cast<size_t>(y) * width_ + x];
}

// Unlike reads, writes outside the texture are dropped, which also covers an empty texture.
void Texture2D::SetPixel(int x, int y, Color32 color) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<size_t>(y) * width_ + x] = color;
}

bool Texture2D::LoadImage(std::span<const uint8_t> png, std::string_view what) {
  std::string error;
  if (TryLoadImage(png, error)) return true;
  Console::Error("Texture2D: cannot decode '" + std::string(what) + "': " + error);
  return false;
}

bool Texture2D::TryLoadImage(std::span<const uint8_t> png, std::string& error) {
  std::unique_ptr<spng_ctx, void (*)(spng_ctx*)> ctx(spng_ctx_new(0), spng_ctx_free);
  if (!ctx) {
    error = "out of memory";
    return false;
  }
  // The spng calls return 0 on success, so any other code ends up here as the reason text.
  auto failed = [&](int code) {
    error = spng_strerror(code);
    return false;
  };
  // Ancillary chunks are few and small in any texture; these bound what a file can make the decoder keep.
  constexpr std::size_t kMaxChunk = 16u << 20;
  constexpr std::size_t kMaxChunkCache = 64u << 20;
  spng_set_image_limits(ctx.get(), kMaxSide, kMaxSide);
  spng_set_chunk_limits(ctx.get(), kMaxChunk, kMaxChunkCache);
  if (const int code = spng_set_png_buffer(ctx.get(), png.data(), png.size())) return failed(code);
  spng_ihdr header{};
  if (const int code = spng_get_ihdr(ctx.get(), &header)) return failed(code);
  const uint64_t pixel_count = static_cast<uint64_t>(header.width) * header.height;
  // The filtered rows as stored: no compressed stream holds more than 1032 bytes per byte it takes.
  const unsigned channels = header.color_type == SPNG_COLOR_TYPE_GRAYSCALE_ALPHA ? 2
                            : header.color_type == SPNG_COLOR_TYPE_TRUECOLOR     ? 3
                            : header.color_type == SPNG_COLOR_TYPE_TRUECOLOR_ALPHA ? 4
                                                                                   : 1;
  // Bits per row rounded up to whole bytes, plus the filter byte that starts each PNG row. Ten RGB
  // pixels at depth 8 take 30 + 1 = 31 bytes; ten one-bit grey pixels take 2 + 1 = 3.
  const uint64_t row_bytes = (static_cast<uint64_t>(header.width) * channels * header.bit_depth + 7) / 8 + 1;
  constexpr uint64_t kMaxDeflateRatio = 1032;
  // Must precede the pixel allocation, which trusts the header's size. A 1,000 byte file can hold
  // at most 1,032,000 bytes of rows, so one declaring 1000 x 1000 RGBA at depth 8 (4,001,000
  // bytes) is refused. The pixel limit is separate from the side limit: 16384 x 4096 just passes,
  // 16384 x 16384 does not.
  if (pixel_count > kMaxPixels || row_bytes * header.height > kMaxDeflateRatio * png.size()) {
    error = "unsupported size " + std::to_string(header.width) + "x" + std::to_string(header.height) +
            " for a file of " + std::to_string(png.size()) + " bytes";
    return false;
  }
  std::size_t size = 0;
  if (const int code = spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &size)) return failed(code);
  std::vector<Color32> pixels(static_cast<std::size_t>(pixel_count));
  // The decoder writes `size` bytes straight into the vector, so the two must agree exactly.
  if (size != pixels.size() * sizeof(Color32)) {
    error = "unexpected decoded size";
    return false;
  }
  // The TRNS flag applies a transparency chunk to the alpha channel; without it such pixels would
  // come out opaque.
  if (const int code = spng_decode_image(ctx.get(), pixels.data(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS))
    return failed(code);
  // The rest of the file up to its end chunk, so the checksum of the last image chunk is checked too.
  if (const int code = spng_decode_chunks(ctx.get())) return failed(code);
  // PNG rows run top-down; ours bottom-up.
  const std::size_t width = header.width;
  // Swaps the outermost rows and moves inwards. With five rows, 0 swaps with 4 and 1 with 3, then
  // the test 3 < 3 stops the loop with the middle row in place.
  for (std::size_t top = 0, bottom = header.height; top + 1 < bottom; ++top, --bottom)
    std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(top * width),
                     pixels.begin() + static_cast<std::ptrdiff_t>((top + 1) * width),
                     pixels.begin() + static_cast<std::ptrdiff_t>((bottom - 1) * width));
  width_ = static_cast<int>(header.width);
  height_ = static_cast<int>(header.height);
  pixels_ = std::move(pixels);
  return true;
}

std::vector<uint8_t> Texture2D::EncodeToPNG() const {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width_);
  image.height = static_cast<png_uint_32>(height_);
  image.format = PNG_FORMAT_RGBA;
  // The pixel pointer passed below is still the start of the buffer; for a negative stride libpng
  // itself starts at the last row.
  const png_int_32 stride = FlippedStride(width_);
  png_alloc_size_t size = 0;
  // The call with a null buffer only computes the size; the second one writes the bytes. Empty
  // textures never reach libpng, so `image.message` has no text for them and the error below
  // brings its own.
  if (width_ > 0 && height_ > 0 &&
      png_image_write_to_memory(&image, nullptr, &size, 0, pixels_.data(), stride, nullptr)) {
    std::vector<uint8_t> out(size);
    if (png_image_write_to_memory(&image, out.data(), &size, 0, pixels_.data(), stride, nullptr)) {
      out.resize(size);
      return out;
    }
  }
  Console::Error("Texture2D '" + name() + "': cannot encode PNG: " +
                 (width_ > 0 && height_ > 0 ? std::string(image.message) : std::string("empty texture")));
  return {};
}

}  // namespace engine
