/*
 * Times the engine frame and its render part with a steady clock and reports both to the profiler
 * and the frame-timing query. BeginFrame reports the previous frame's length from start to start,
 * so sleep between frames is included, while EndFrame reports the current frame's work alone. The
 * calls share one clock record and must come in frame order.
 */
#include "platform/engine/frame_statistics.h"

#include <chrono>
#include <cstdint>
#include <variant>

#include "platform/engine/heap.h"
#include "platform/profiling/frame_timing.h"
#include "platform/profiling/profiler_recorder.h"
#include "platform/render/render_pipeline.h"

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;

struct FrameClock {
  Clock::time_point frameStart{};
  Clock::time_point renderStart{};
  Clock::duration render{};
  bool running = false;  // a frame has begun since the last reset
};

bool g_reporting = true;

FrameClock& State() {
  static FrameClock clock;
  return clock;
}

int64_t Nanoseconds(Clock::duration d) { return std::chrono::duration_cast<std::chrono::nanoseconds>(d).count(); }
double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The bool adds one for a DrawRenderers command and nothing for the other kinds.
int64_t DrawCount() {
  int64_t draws = 0;
  for (const RecordedBuffer& buffer : RenderPipeline::lastFrame()) {
    for (const Command& command : buffer.commands) draws += std::holds_alternative<command::DrawRenderers>(command);
  }
  return draws;
}

}  // namespace

void FrameStatistics::BeginFrame() {
  if (!g_reporting) return;
  FrameClock& s = State();
  const Clock::time_point now = Clock::now();
  // The first frame after a reset has no earlier start to measure from, so it reports no length.
  if (s.running) ProfilerStats::Report(ProfilerCategory::Internal, kMainThreadStat, Nanoseconds(now - s.frameStart));
  s.frameStart = now;
  // Cleared so that a frame without a render part reports zero, not the last frame's time.
  s.render = {};
  s.running = true;
}

void FrameStatistics::BeginRender() { State().renderStart = Clock::now(); }

void FrameStatistics::EndRender() {
  FrameClock& s = State();
  s.render = Clock::now() - s.renderStart;
}

void FrameStatistics::EndFrame() {
  if (!g_reporting) return;
  FrameClock& s = State();
  FrameTimingManager::FinishFrame({Milliseconds(Clock::now() - s.frameStart), Milliseconds(s.render)});
  ProfilerStats::Report(ProfilerCategory::Render, kDrawCallsStat, DrawCount());
  ProfilerStats::Report(ProfilerCategory::Scripts, kCameraRenderStat, Nanoseconds(s.render));
  if (ProfilerStats::RunningRecorders(ProfilerCategory::Memory, kUsedMemoryStat) > 0) {
    ProfilerStats::Report(ProfilerCategory::Memory, kUsedMemoryStat, Heap::TotalBytes());
  }
  if (ProfilerStats::RunningRecorders(ProfilerCategory::Memory, kReservedMemoryStat) > 0) {
    ProfilerStats::Report(ProfilerCategory::Memory, kReservedMemoryStat, Heap::ReservedBytes());
  }
}

void FrameStatistics::Reset() { State() = FrameClock{}; }

// The reset keeps the time spent switched off from being reported as one long frame when reporting
// comes back on.
void FrameStatistics::SetReporting(bool on) {
  g_reporting = on;
  Reset();
}

}  // namespace engine
