// The frame rate the app asks the device for; -1 leaves it to the platform.
// The headless loop paces its frames at this rate when it is above 0, else at
// the rate it was started with.
#pragma once

namespace engine {

class TargetFrameRate {
 public:
  static int value();
  static void set_value(int framesPerSecond);
};

}  // namespace engine
