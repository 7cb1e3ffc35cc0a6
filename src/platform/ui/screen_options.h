// The headless screen as a launcher's command line gives it: size,
// orientation and safe area, each read from its text and applied together
// (the size first, since a new size brings back the whole-screen safe area).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/screen.h"

namespace engine {

struct ScreenOptions {
  std::optional<int> width, height;
  std::optional<ScreenOrientation> orientation;
  std::optional<Rect> safeArea;

  // Each answers false and says why for text that is not a setting of its
  // kind, leaving the option as it was.
  // "WIDTHxHEIGHT" in pixels, each 1 to 16384.
  bool ReadSize(std::string_view text, std::string* error);
  // "portrait", "portrait-upside-down", "landscape-left" or "landscape-right".
  bool ReadOrientation(std::string_view text, std::string* error);
  // "X,Y,WIDTH,HEIGHT" in pixels from the bottom left of the screen.
  bool ReadSafeArea(std::string_view text, std::string* error);

  // Sets the options given on the engine's screen; false (nothing set) when
  // the safe area does not lie within the screen.
  bool Apply(std::string* error) const;
};

}  // namespace engine
