// Game time as the frame loop sees it. `Engine` advances it once a frame;
// everything else only reads it. Inside fixed updates `time` and `deltaTime`
// answer the fixed-step clock, as engines do.
#pragma once

#include <cstdint>

namespace engine {

class Time {
 public:
  static float time();
  static double timeAsDouble();
  static float deltaTime();
  static float timeScale();
  // 0 freezes scaled time (and with it fixed steps, timed waits and invokes).
  static void set_timeScale(float scale);
  static float unscaledTime();
  static float unscaledDeltaTime();
  static float fixedTime();
  static float fixedDeltaTime();
  static void set_fixedDeltaTime(float seconds);
  // Real clock since the process started (not since Reset).
  static float realtimeSinceStartup();
  static double realtimeAsDouble();
  static int64_t frameCount();

 private:
  friend class Engine;
  friend class TimeTestAccess;
  static void BeginFrame(float unscaled_delta);
  static void BeginFixedStep();
  static void EndFixedStep();
  static double FixedAccumulated();
  static void Reset();
};

}  // namespace engine
