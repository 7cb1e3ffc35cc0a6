/*
 * Keeps the timings of the last four finished frames and a separate snapshot of them for readers,
 * who see newly finished frames only after the next capture copies the set across.
 */
#include "platform/profiling/frame_timing.h"

#include <algorithm>
#include <array>

namespace engine {
namespace {

constexpr uint32_t kKept = 4;

struct Timings {
  std::array<FrameTiming, kKept> finished{};  // newest first
  uint32_t finishedCount = 0;
  std::array<FrameTiming, kKept> captured{};
  uint32_t capturedCount = 0;
};

Timings& State() {
  static Timings timings;
  return timings;
}

}  // namespace

void FrameTimingManager::CaptureFrameTimings() {
  Timings& s = State();
  s.captured = s.finished;
  s.capturedCount = s.finishedCount;
}

uint32_t FrameTimingManager::GetLatestTimings(uint32_t count, FrameTiming* timings) {
  if (!timings) return 0;
  const Timings& s = State();
  const uint32_t n = std::min(count, s.capturedCount);
  std::copy_n(s.captured.begin(), n, timings);
  return n;
}

void FrameTimingManager::FinishFrame(const FrameTiming& timing) {
  Timings& s = State();
  // Copied from the back because the ranges overlap: A B C D becomes A A B C, then the new frame
  // overwrites the first slot and D is gone.
  std::copy_backward(s.finished.begin(), s.finished.end() - 1, s.finished.end());
  s.finished[0] = timing;
  s.finishedCount = std::min(s.finishedCount + 1, kKept);
}

void FrameTimingManager::Reset() { State() = Timings{}; }

}  // namespace engine
