// The performance overlay's frame against a frame without it: a frame between
// text rebuilds (the overlay adds its time, captures frame timings and
// nothing more) must allocate nothing; a frame that rebuilds the text shows
// what the rebuild, three times a second, costs (half a second passes in it,
// so the device monitors poll in it too). Each case reports
// allocations per iteration.
#include <benchmark/benchmark.h>

#include "core/config/env_helper.h"
#include "core/utility/utility.h"
#include "diagnostics/fps.h"
#include "platform/console/console.h"
#include "platform/engine/engine.h"
#include "platform/object/scene_object.h"
#include "platform/profiling/frame_timing.h"
#include "platform/profiling/profiler_recorder.h"
#include "allocation_measure.h"
#include "ratio_reporter.h"

namespace {

// One application object; with the overlay on it when `overlay`.
void World(bool overlay) {
  engine::Engine::Reset();
  engine::SceneObject* app = engine::SceneObject::Create("Application");
  EnvHelper::MainBehaviour = app->AddComponent<engine::Behaviour>();
  Utility::PingWatchIP = "127.0.0.1";
  if (overlay) app->AddComponent<Fps>();
}

void Frame(float dt) {
  engine::FrameTimingManager::FinishFrame({8.0, 4.0});
  engine::ProfilerStats::Report(engine::ProfilerCategory::Internal, "Main Thread", 16'000'000);
  engine::Engine::Tick(dt);
}

// Frames of `dt` seconds, with or without the overlay.
void Frames(benchmark::State& state, bool overlay, float dt) {
  World(overlay);
  nox_bench::MeasureAllocations(state, [dt] { Frame(dt); });
  Utility::RemoveAllMon();
  engine::Engine::Reset();
}

void BM_OverlayFrame(benchmark::State& state) { Frames(state, true, 0.0f); }
BENCHMARK(BM_OverlayFrame);

void BM_OverlayRebuildFrame(benchmark::State& state) { Frames(state, true, 0.5f); }
BENCHMARK(BM_OverlayRebuildFrame);

void BM_Frame_plain(benchmark::State& state) { Frames(state, false, 0.0f); }
BENCHMARK(BM_Frame_plain);

}  // namespace

int main(int argc, char** argv) {
  engine::Console::SetEcho(false);
  return nox_bench::RunWithRatios(argc, argv,
                                  {{"BM_OverlayFrame", "BM_Frame_plain"}, {"BM_OverlayRebuildFrame", "BM_Frame_plain"}});
}
