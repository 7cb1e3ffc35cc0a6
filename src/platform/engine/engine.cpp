/*
 * Drives a frame by calling the clock, the world, the schedulers and the renderer in a fixed
 * order, and repeats that in real time until a limit or a quit request. Objects, routines and
 * queued work live in the singletons it calls; the state kept here is the quit request and a flag
 * for being inside a frame. Run ends with Shutdown, while Reset also clears the dispatcher, the
 * clocks and the quit request.
 */
#include "platform/engine/engine.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/console/console.h"
#include "platform/engine/frame_statistics.h"
#include "platform/engine/invoke_scheduler.h"
#include "platform/engine/main_thread_dispatcher.h"
#include "platform/engine/routine_scheduler.h"
#include "platform/engine/target_frame_rate.h"
#include "platform/engine/time.h"
#include "platform/gui/immediate_gui.h"
#include "platform/net/http_driver.h"
#include "platform/object/behaviour.h"
#include "platform/object/callback_guard.h"
#include "platform/object/scene_object.h"
#include "platform/object/world.h"
#include "platform/render/render_pipeline.h"

namespace engine {
namespace {

constexpr float kMaximumRealStep = 1.0f / 3.0f;
// Fixed steps are whole steps of fixedDeltaTime; this absorbs the rounding
// of summed frame steps so that five 0.004 s frames make one 0.02 s step.
constexpr double kFixedStepSlack = 1e-7;

bool g_quit_requested = false;
bool g_in_frame = false;

}  // namespace

void Engine::Tick(float dt) {
  if (g_in_frame) {
    Console::Error("Engine::Tick called from inside a frame; ignored");
    return;
  }
  // Clearing the flag in a destructor keeps a frame left by an exception from making every later
  // Tick be refused.
  struct InFrame {
    InFrame() { g_in_frame = true; }
    ~InFrame() { g_in_frame = false; }  // even if something below ran out of memory
  } in_frame;
  World& world = World::Get();
  RoutineScheduler& routines = RoutineScheduler::Get();

  FrameStatistics::BeginFrame();
  Time::BeginFrame(dt);
  // Web requests move before anything runs, so this frame's callbacks and
  // routines see the transfers' latest state.
  HttpDriver::Main().Poll();
  world.RunStarts();
  // With fixedDeltaTime at 0.02 s, 0.05 s accumulated makes two steps and leaves 0.01 s for later
  // frames; a short frame may make none.
  while (Time::FixedAccumulated() + kFixedStepSlack >= Time::fixedDeltaTime()) {
    Time::BeginFixedStep();
    RoutineScheduler::BeginFixedStep();
    world.RunFixedUpdates();
    routines.RunPhase(RoutinePhase::FixedStep);
    Time::EndFixedStep();
  }
  world.RunUpdates();
  InvokeScheduler::Get().RunDue();
  routines.RunPhase(RoutinePhase::Frame);
  world.RunLateUpdates();
  FrameStatistics::BeginRender();
  RenderPipeline::RenderFrame();
  FrameStatistics::EndRender();
  ImmediateGui::RunPass();
  RoutineScheduler::BeginEndOfFrame();
  routines.RunPhase(RoutinePhase::EndOfFrame);
  world.RunDeferredDestroys();
  MainThreadDispatcher::Drain();
  FrameStatistics::EndFrame();
}

int64_t Engine::Run(float target_fps, int64_t max_frames, const std::function<bool()>& should_quit) {
  using Clock = std::chrono::steady_clock;
  // A rate of zero or below becomes a zero period, which turns the sleep off.
  const auto periodOf = [](double fps) {
    return fps > 0.0 ? std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps))
                     : Clock::duration::zero();
  };
  const auto started = periodOf(target_fps);
  auto period = started;
  MainThreadDispatcher::Initialize();
  // A Quit called before Run is forgotten here and does not end the new run.
  g_quit_requested = false;
  int64_t frames = 0;
  auto last = Clock::now();
  // The first frame has no earlier one to measure from, so it steps by one target period: 1/60 s
  // at 60 fps, or 0 when the rate is unlimited.
  float step = std::chrono::duration<float>(period).count();
  while (max_frames <= 0 || frames < max_frames) {
    const auto frame_start = Clock::now();
    // A stall of two seconds moves the game on by a third of a second, which also limits the fixed
    // steps it can cause.
    if (frames > 0) step = std::min(std::chrono::duration<float>(frame_start - last).count(), kMaximumRealStep);
    last = frame_start;
    Tick(step);
    ++frames;
    if (g_quit_requested || (should_quit && should_quit())) break;
    // A target rate the app asked for replaces the rate the loop started with.
    const int asked = TargetFrameRate::value();
    period = asked > 0 ? periodOf(asked) : started;
    // Counting from the frame's start includes its own work: 6 ms of work in a 16 ms period leaves
    // about 10 ms to sleep.
    if (period > Clock::duration::zero()) std::this_thread::sleep_until(frame_start + period);
  }
  Shutdown();
  return frames;
}

void Engine::Quit() { g_quit_requested = true; }

bool Engine::quitRequested() { return g_quit_requested; }

// The quit message goes out while the objects still exist. The schedulers are cleared last, so
// routines or invokes added by destroy callbacks are dropped too.
void Engine::Shutdown() {
  SendApplicationQuit();
  World::Get().DestroyAll();
  RoutineScheduler::Get().Clear();
  InvokeScheduler::Get().Clear();
}

void Engine::SendApplicationPause(bool paused) {
  World::Get().ForEachLiveBehaviour([paused](Behaviour& b) {
    CallGuarded(b, "OnApplicationPause", [&] { b.OnApplicationPause(paused); });
  });
}

void Engine::SendApplicationFocus(bool focused) {
  World::Get().ForEachLiveBehaviour([focused](Behaviour& b) {
    CallGuarded(b, "OnApplicationFocus", [&] { b.OnApplicationFocus(focused); });
  });
}

void Engine::SendApplicationQuit() {
  World::Get().ForEachLiveBehaviour(
      [](Behaviour& b) { CallGuarded(b, "OnApplicationQuit", [&] { b.OnApplicationQuit(); }); });
}

// Unlike Shutdown, this sends no OnApplicationQuit.
void Engine::Reset() {
  World::Get().DestroyAll();
  RoutineScheduler::Get().Clear();
  InvokeScheduler::Get().Clear();
  MainThreadDispatcher::Clear();
  SceneObject::SetDefaultScene(nullptr);
  Time::Reset();
  FrameStatistics::Reset();
  g_quit_requested = false;
}

}  // namespace engine
