// The platform's frame-timing query: CPU and GPU time of recent frames. A
// capture takes the frames finished since the last capture into the set the
// latest timings are read from. Headless there is no GPU to time; the frame
// loop's stand-in (or a test) finishes frames with FinishFrame.
#pragma once

#include <cstdint>

namespace engine {

struct FrameTiming {
  double cpuFrameTime = 0.0;  // ms
  double gpuFrameTime = 0.0;  // ms
};

class FrameTimingManager {
 public:
  static void CaptureFrameTimings();
  // Fills up to `count` records, newest first, from the last capture and
  // answers how many it filled.
  static uint32_t GetLatestTimings(uint32_t count, FrameTiming* timings);

  static void FinishFrame(const FrameTiming& timing);
  static void Reset();
};

}  // namespace engine
