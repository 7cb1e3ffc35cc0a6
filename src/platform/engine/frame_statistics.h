// What the engine frame reports about itself: to the profiler's named stats
// the real length of the main thread's frames (start to start, in ns), the
// heap's used and reserved bytes, the render pipeline's draw count and the
// time of its camera rendering (ns); to the frame-timing query each frame's
// CPU time (its work, in ms) and GPU time (headless, the render pipeline's
// recording stands for the GPU's part). Nothing is allocated per frame, and
// the heap is only read while a recorder runs on a memory stat.
#pragma once

namespace engine {

class FrameStatistics {
 public:
  static constexpr const char* kMainThreadStat = "Main Thread";
  static constexpr const char* kUsedMemoryStat = "Total Used Memory";
  static constexpr const char* kReservedMemoryStat = "Total Reserved Memory";
  static constexpr const char* kDrawCallsStat = "Draw Calls Count";
  static constexpr const char* kCameraRenderStat = "RenderPipeline.RenderCameras";

  // The engine frame calls these, in this order.
  static void BeginFrame();
  static void BeginRender();
  static void EndRender();
  static void EndFrame();

  // Forgets the previous frame (a fresh run, tests).
  static void Reset();
  // Off: the frame reports nothing, for tests that stand in for the
  // measuring side with reports of their own. On by default; Reset leaves it.
  static void SetReporting(bool on);
};

}  // namespace engine
