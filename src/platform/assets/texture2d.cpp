#include "platform/assets/texture2d.h"

#include <png.h>

#include <algorithm>
#include <cstring>

#include "platform/console/console.h"

namespace engine {

NOX_ASSET_TYPE(Texture2D, Asset, "Texture2D")

static_assert(sizeof(Color32) == 4, "pixels are handed to libpng as packed RGBA");

namespace {

// Rows run bottom-up in memory and top-down in PNG: a negative stride (counted
// in components, four per RGBA pixel) flips them.
png_int_32 FlippedStride(int width) { return -static_cast<png_int_32>(width) * 4; }

}  // namespace

Texture2D::Texture2D(int width, int height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_)) {}

Color32 Texture2D::GetPixel(int x, int y) const {
  x = std::clamp(x, 0, std::max(width_ - 1, 0));
  y = std::clamp(y, 0, std::max(height_ - 1, 0));
  return pixels_.empty() ? Color32{} : pixels_[static_cast<size_t>(y) * width_ + x];
}

void Texture2D::SetPixel(int x, int y, Color32 color) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<size_t>(y) * width_ + x] = color;
}

bool Texture2D::LoadImage(std::span<const uint8_t> png, std::string_view what) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) {
    Console::Error("Texture2D: cannot decode '" + std::string(what) + "': " + image.message);
    return false;
  }
  image.format = PNG_FORMAT_RGBA;
  // Refuse sizes whose pixel buffer would not fit before allocating it.
  constexpr png_uint_32 kMaxSide = 16384;
  if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide) {
    png_image_free(&image);
    Console::Error("Texture2D: cannot decode '" + std::string(what) + "': unsupported size " +
                   std::to_string(image.width) + "x" + std::to_string(image.height));
    return false;
  }
  std::vector<Color32> pixels(static_cast<size_t>(image.width) * image.height);
  const png_int_32 stride = FlippedStride(static_cast<int>(image.width));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), stride, nullptr)) {
    Console::Error("Texture2D: cannot decode '" + std::string(what) + "': " + image.message);
    return false;
  }
  width_ = static_cast<int>(image.width);
  height_ = static_cast<int>(image.height);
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
  const png_int_32 stride = FlippedStride(width_);
  png_alloc_size_t size = 0;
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
