// A texture: RGBA pixels, 8 bits per channel, rows stored from the bottom up
// (pixel (0, 0) is the bottom-left one, as screen points are). Made from a
// ".png" asset file or by code; PNG bytes can be decoded into it and encoded from it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/assets/asset.h"

namespace engine {

struct Color32 {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Color32&) const = default;
};

class Texture2D : public Asset {
 public:
  NOX_ASSET_CLASS();

  Texture2D(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<Color32>& pixels() const { return pixels_; }
  Color32 GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Color32 color);
  // Hands the pixels set since to the graphics device (headless: counted).
  void Apply() { ++uploads_; }
  int uploads() const { return uploads_; }

  // Replaces size and pixels with the decoded PNG; false (logged, texture
  // unchanged) when the bytes are not a PNG image. The file's stored samples
  // are kept (no gamma conversion); 16-bit samples keep their high byte. An
  // image declaring more than kMaxSide per side, more than kMaxPixels, or more
  // data than its bytes can hold compressed is refused before any allocation.
  bool LoadImage(std::span<const uint8_t> png, std::string_view what = "image");
  // The same without logging: false with the reason in `error`.
  bool TryLoadImage(std::span<const uint8_t> png, std::string& error);
  static constexpr uint32_t kMaxSide = 16384;
  static constexpr uint64_t kMaxPixels = 8192ull * 8192ull;
  // The texture as PNG bytes; empty (logged) when encoding fails.
  std::vector<uint8_t> EncodeToPNG() const;

 private:
  int width_;
  int height_;
  std::vector<Color32> pixels_;
  int uploads_ = 0;
};

}  // namespace engine
