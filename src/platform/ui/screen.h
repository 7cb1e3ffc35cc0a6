// The device screen as far as the game asks about it.
#pragma once

#include <optional>

#include "platform/ui/rect_transform.h"

namespace engine {

class Screen {
 public:
  // Seconds of inactivity before the screen dims; NeverSleep keeps it on.
  static constexpr int NeverSleep = -1;
  static constexpr int SystemSetting = -2;

  static int sleepTimeout();
  static void set_sleepTimeout(int seconds);

  // Size in pixels. Headless, the size the app runs at (set by the app or
  // tests); 0 x 0 is a display that presents nothing.
  static int width();
  static int height();
  static void SetResolution(int width, int height);

  // The part of the screen not covered by notches and rounded corners, in
  // pixels; the whole screen unless a device (or a test) sets one.
  static Rect safeArea();
  static void set_safeArea(std::optional<Rect> area);
};

}  // namespace engine
