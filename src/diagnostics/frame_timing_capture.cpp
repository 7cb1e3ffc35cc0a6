/*
 * Requests two timings per call and keeps the first entry's CPU and GPU times; when fewer arrive,
 * it logs the frame number and leaves the previous values standing.
 */
#include "diagnostics/frame_timing_capture.h"

#include "platform/console/console.h"
#include "platform/text/format.h"

void FrameTimingCapture::Capture() {
  ++m_frameCount;
  if (m_frameCount <= 2) return;
  engine::FrameTimingManager::CaptureFrameTimings();
  const uint32_t got = engine::FrameTimingManager::GetLatestTimings(kNumFrameTimings, frameTimings.data());
  if (got < kNumFrameTimings) {
    engine::Console::Log(engine::Format("Skipping frame {0}, didn't get enough frame timings.", m_frameCount));
    return;
  }
  m_gpuFrameTime = frameTimings[0].gpuFrameTime;
  m_cpuFrameTime = frameTimings[0].cpuFrameTime;
}
