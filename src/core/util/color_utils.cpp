/*
 * Turns colours into hexadecimal text and back, one character pair per component in the order r,
 * g, b, a. Writing goes through Cut, which makes the integer to print; reading strips the "#"
 * signs first and then goes through Pair, which throws on a bad digit.
 */
#include "core/util/color_utils.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <stdexcept>

#include "platform/text/format.h"

namespace Nox {
namespace {

// Out-of-range and NaN components become the most negative integer, as the
// platform's unchecked float-to-int conversion gives.
int32_t Cut(float component) {
  const double scaled = static_cast<double>(component) * 255.0;
  // The limits are one wider than int because the cast drops the fraction: INT_MAX + 0.5 still
  // fits. The test is negated so that NaN, which fails both comparisons, also lands here.
  if (!(scaled > static_cast<double>(INT_MIN) - 1.0 && scaled < static_cast<double>(INT_MAX) + 1.0)) return INT_MIN;
  return static_cast<int32_t>(scaled);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The caller must make sure that at + 1 is inside the text. "7f" gives 7 * 16 + 15 = 127, so about
// 0.498.
float Pair(std::string_view hex, std::size_t at) {
  const int hi = HexDigit(hex[at]), lo = HexDigit(hex[at + 1]);
  if (hi < 0 || lo < 0) {
    throw std::invalid_argument("HexToColor: '" + std::string(hex.substr(at, 2)) + "' in '" + std::string(hex) +
                                "' is not a hexadecimal number");
  }
  return static_cast<float>(hi * 16 + lo) / 255.0f;
}

}  // namespace

std::string ColorUtils::ColorToHex(const glm::vec4& color) {
  std::string out;
  for (int i = 0; i < 4; ++i) engine::FormatTo(out, "{0:x2}", Cut(color[i]));
  return out;
}

glm::vec4 ColorUtils::HexToColor(std::string_view s) {
  std::string hex(s);
  hex.erase(std::remove(hex.begin(), hex.end(), '#'), hex.end());
  glm::vec4 c{1.0f};
  // Pair i needs 2 * i + 2 characters. "#ff80" leaves four, so r and g are read while b and a stay
  // 1; a single trailing digit is ignored.
  for (std::size_t i = 0; i < 4 && hex.size() > 2 * i + 1; ++i) c[static_cast<int>(i)] = Pair(hex, 2 * i);
  return c;
}

glm::vec4 ColorUtils::Color(int r, int g, int b, int a) {
  return glm::vec4(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b), static_cast<float>(a)) /
         255.0f;
}

glm::vec4 ColorUtils::Color(float r, float g, float b, float a) { return glm::vec4(r, g, b, a) / 255.0f; }

float ColorUtils::GetHDRColorBrightness(const glm::vec4& c) { return std::max({c.r, c.g, c.b}); }

}  // namespace Nox
