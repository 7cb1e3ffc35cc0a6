// The frame rate the app asks the device for; -1 leaves it to the platform.
// The headless loop runs at the rate it was started with and only keeps this.
#pragma once

namespace engine {

class TargetFrameRate {
 public:
  static int value();
  static void set_value(int framesPerSecond);
};

}  // namespace engine
