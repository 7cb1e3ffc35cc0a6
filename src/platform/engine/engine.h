// The frame loop. One frame (Tick) runs, in order:
//   Start of behaviours enabled since the last frame,
//   fixed steps (FixedUpdate, then routines waiting for a fixed step) as
//     many as the accumulated scaled time allows,
//   Update, due invokes, routines, LateUpdate, the cameras' rendering,
//   the immediate-mode GUI pass, routines waiting for the end of the frame,
//   deferred destroys, then the main-thread dispatcher's queue; the frame's
//   timings and statistics are reported around it (FrameStatistics).
// Main thread only; Tick must not be called from inside a frame.
#pragma once

#include <cstdint>
#include <functional>

namespace engine {

class Engine {
 public:
  // One frame with a step of `dt` unscaled seconds (tests choose the steps).
  static void Tick(float dt);
  // Frames in real time at `target_fps` (<= 0: as fast as possible) until
  // `max_frames` have run (<= 0: no limit), Quit is requested or
  // `should_quit` answers true; then shuts down. Answers the frames run.
  // Real steps longer than a third of a second count as a third of a second.
  static int64_t Run(float target_fps, int64_t max_frames, const std::function<bool()>& should_quit = {});

  // Ends Run after the current frame.
  static void Quit();
  static bool quitRequested();
  // OnApplicationQuit to every behaviour, then every object is destroyed,
  // the newest root first.
  static void Shutdown();

  static void SendApplicationPause(bool paused);
  static void SendApplicationFocus(bool focused);
  static void SendApplicationQuit();

  // Back to a blank world for tests: every object destroyed (with its
  // callbacks), routines, invokes and queued work dropped, time and the quit
  // request reset, no default scene.
  static void Reset();
};

}  // namespace engine
