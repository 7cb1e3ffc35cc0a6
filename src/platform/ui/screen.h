// The device screen as far as the game asks about it.
#pragma once

#include "platform/ui/rect_transform.h"

namespace engine {

enum class ScreenOrientation {
  Portrait = 1,
  PortraitUpsideDown = 2,
  LandscapeLeft = 3,
  LandscapeRight = 4,
  AutoRotation = 5,
};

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

  // Headless, what the app or a test says the device is held as (portrait
  // until told otherwise).
  static ScreenOrientation orientation();
  static void set_orientation(ScreenOrientation value);

  // The part of the screen clear of cutouts, in pixels from the bottom left.
  // The whole screen until a test sets another; a size change brings the
  // whole screen back, as a device reports it afresh.
  static Rect safeArea();
  static void SetSafeArea(const Rect& area);

  // Back to the defaults (tests).
  static void Reset();
};

}  // namespace engine
