// The frame-timing step the overlays share: counts the frame updates of its
// owner, skips the first two (the platform has no complete timings yet) and
// then keeps the CPU and GPU time of the newest captured frame.
#pragma once

#include <array>
#include <cstdint>

#include "platform/profiling/frame_timing.h"

class FrameTimingCapture {
 public:
  static constexpr uint32_t kNumFrameTimings = 2;

  void Capture();

  uint32_t frameCount() const { return m_frameCount; }
  double cpuFrameTime() const { return m_cpuFrameTime; }
  double gpuFrameTime() const { return m_gpuFrameTime; }

 private:
  double m_gpuFrameTime = 0.0;
  double m_cpuFrameTime = 0.0;
  uint32_t m_frameCount = 0;
  std::array<engine::FrameTiming, kNumFrameTimings + 1> frameTimings{};
};
