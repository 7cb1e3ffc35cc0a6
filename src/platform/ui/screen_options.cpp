/*
 * Turns the option texts into optional members and hands those that are set to Screen. Each reader
 * checks its whole text before it writes a member. Apply makes its one check against the size that
 * will be in force, before the first change to Screen.
 */
#include "platform/ui/screen_options.h"

#include <charconv>
#include <vector>

namespace engine {
namespace {

constexpr int kMaxSide = 16384;

// Answers false so that a caller can report and leave in one return statement; a null `error`
// drops the message.
bool Fail(std::string* error, std::string text) {
  if (error) *error = std::move(text);
  return false;
}

// Whole numbers separated by `separator`, every one of them 0 or more.
std::optional<std::vector<int>> Numbers(std::string_view text, char separator) {
  std::vector<int> out;
  while (true) {
    const std::size_t end = text.find(separator);
    const std::string_view part = text.substr(0, end);
    int value = 0;
    const auto [last, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
    // Parsing stops at the first character that is no digit, so "12a" leaves `last` short of the
    // end and is refused, as are a space, a plus sign and a number too large for int. An empty
    // part is refused too: "1280x" splits into "1280" and "".
    if (part.empty() || ec != std::errc() || last != part.data() + part.size() || value < 0) return std::nullopt;
    out.push_back(value);
    if (end == std::string_view::npos) return out;
    text.remove_prefix(end + 1);
  }
}

}  // namespace

bool ScreenOptions::ReadSize(std::string_view text, std::string* error) {
  const auto numbers = Numbers(text, 'x');
  // The count is tested before the elements are read, since "1280" alone gives one number and
  // "1x2x3" three.
  if (!numbers || numbers->size() != 2 || (*numbers)[0] < 1 || (*numbers)[1] < 1 || (*numbers)[0] > kMaxSide ||
      (*numbers)[1] > kMaxSide)
    return Fail(error, "screen size '" + std::string(text) + "' is not WIDTHxHEIGHT (1 to 16384 pixels each)");
  width = (*numbers)[0];
  height = (*numbers)[1];
  return true;
}

bool ScreenOptions::ReadOrientation(std::string_view text, std::string* error) {
  const std::pair<std::string_view, ScreenOrientation> names[] = {
      {"portrait", ScreenOrientation::Portrait},
      {"portrait-upside-down", ScreenOrientation::PortraitUpsideDown},
      {"landscape-left", ScreenOrientation::LandscapeLeft},
      {"landscape-right", ScreenOrientation::LandscapeRight},
  };
  for (const auto& [name, value] : names) {
    if (text == name) {
      orientation = value;
      return true;
    }
  }
  return Fail(error, "orientation '" + std::string(text) +
                         "' is none of portrait, portrait-upside-down, landscape-left, landscape-right");
}

bool ScreenOptions::ReadSafeArea(std::string_view text, std::string* error) {
  const auto numbers = Numbers(text, ',');
  if (!numbers || numbers->size() != 4)
    return Fail(error, "safe area '" + std::string(text) + "' is not X,Y,WIDTH,HEIGHT in whole pixels");
  const auto& n = *numbers;
  safeArea = Rect{static_cast<float>(n[0]), static_cast<float>(n[1]), static_cast<float>(n[2]),
                  static_cast<float>(n[3])};
  return true;
}

bool ScreenOptions::Apply(std::string* error) const {
  // A size not given falls back to the screen's present one, so a safe area can be set by itself.
  const float w = static_cast<float>(width.value_or(Screen::width()));
  const float h = static_cast<float>(height.value_or(Screen::height()));
  // ReadSafeArea admits no negative number, which leaves the far edges to test. On a 1280 x 720
  // screen 0,0,1280,720 fits, while 1,0,1280,720 reaches 1281 and fails.
  if (safeArea && (safeArea->x + safeArea->width > w || safeArea->y + safeArea->height > h))
    return Fail(error, "the safe area does not lie within the " + std::to_string(static_cast<int>(w)) + "x" +
                           std::to_string(static_cast<int>(h)) + " screen");
  // ReadSize sets both sides together, so a width implies a height; code that fills the members
  // itself must keep to that.
  if (width) Screen::SetResolution(*width, *height);
  if (orientation) Screen::set_orientation(*orientation);
  if (safeArea) Screen::SetSafeArea(*safeArea);
  return true;
}

}  // namespace engine
