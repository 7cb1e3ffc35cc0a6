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

  // Replaces size and pixels with the decoded PNG; false (logged, texture
  // unchanged) when the bytes are not a PNG image.
  bool LoadImage(std::span<const uint8_t> png, std::string_view what = "image");
  // The texture as PNG bytes; empty (logged) when encoding fails.
  std::vector<uint8_t> EncodeToPNG() const;

 private:
  int width_;
  int height_;
  std::vector<Color32> pixels_;
};

}  // namespace engine
