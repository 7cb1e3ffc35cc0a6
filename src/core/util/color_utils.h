// Colours as hexadecimal text and back, and the framework's fixed colours.
// A colour is r, g, b, a in 0..1.
#pragma once

#include <string>
#include <string_view>

#include <glm/vec4.hpp>

namespace Nox {

class ColorUtils {
 public:
  // Each component times 255, cut toward zero, as lower-case hexadecimal of
  // at least two digits: (1, 0.5, 0, 1) is "ff7f00ff". Components outside
  // 0..1 keep their integer (2 is "1fe", negatives take eight digits).
  static std::string ColorToHex(const glm::vec4& color);
  // Every "#" removed; white, then r, g, b, a read from the character pairs
  // the text is long enough for. Throws std::invalid_argument when a pair is
  // not hexadecimal (the script's call fails).
  static glm::vec4 HexToColor(std::string_view s);
  // Components on the 0..255 scale.
  static glm::vec4 Color(int r, int g, int b, int a);
  static glm::vec4 Color(float r, float g, float b, float a);
  // The largest of r, g and b.
  static float GetHDRColorBrightness(const glm::vec4& c);

  static glm::vec4 Grey() { return {128.0f / 255.0f, 128.0f / 255.0f, 128.0f / 255.0f, 1.0f}; }
  static glm::vec4 Translucent() { return {1.0f, 1.0f, 1.0f, 128.0f / 255.0f}; }
  static glm::vec4 Red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
  static glm::vec4 StageColor() { return {129.0f / 255.0f, 187.0f / 255.0f, 234.0f / 255.0f, 128.0f / 255.0f}; }
};

}  // namespace Nox
