// A frame of 2,000 ping-pong position tweens (which never finish, so every
// frame is steady state) against a plain loop that evaluates the same curves
// and writes the same poses; allocations counted by the replaced global
// operator new.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/console/console.h"
#include "platform/engine/engine.h"
#include "platform/object/scene_object.h"
#include "allocation_measure.h"
#include "ratio_reporter.h"
#include "ui/tween/one_tween_transform.h"
#include "ui/ui_bindings.h"

namespace {

using engine::AnimationCurve;
using engine::Engine;

// Times engine frames that advance many position tweens, then the same number of curve evaluations
// and position writes done by hand. MakeTweens resets the engine and builds the same scene for
// both benchmarks, and each one resets the engine again at the end. The plain loop borrows the
// tweens' own curves and transforms but never ticks the engine while timed.
constexpr int kTweens = 2000;

std::vector<OneTween::OneTweenPosition*> MakeTweens() {
  engine::Console::SetEcho(false);
  Engine::Reset();
  RegisterUiTypes();
  std::vector<OneTween::OneTweenPosition*> tweens;
  const AnimationCurve ease({{0, 0, 0, 0}, {0.5f, 0.8f, 1, 1}, {1, 1, 0, 0}});
  for (int i = 0; i < kTweens; ++i) {
    auto* t = engine::SceneObject::Create("t")->AddComponent<OneTween::OneTweenPosition>();
    t->mStyle = OneTween::EOneTweenPlayStyle::PingPong;
    t->mLength = 0.5f;
    // Moves from the origin to (10, 5, 0); the plain loop repeats these three numbers as its
    // multipliers, so both must change together.
    t->SetData(0, 0, 0, 10, 5, 0);
    for (auto& g : t->CurveGroups) g.AnimCurve = ease;
    tweens.push_back(t);
  }
  // A few frames run before measuring, so that work done only on the first frames is not counted.
  for (int i = 0; i < 5; ++i) Engine::Tick(0.016f);
  return tweens;
}

void BM_TweenFrame(benchmark::State& state) {
  MakeTweens();
  nox_bench::MeasureAllocations(state, [] { Engine::Tick(0.016f); }, 0);
  state.SetItemsProcessed(state.iterations() * kTweens);
  Engine::Reset();
}
BENCHMARK(BM_TweenFrame);

void BM_TweenFrame_plain(benchmark::State& state) {
  const std::vector<OneTween::OneTweenPosition*> tweens = MakeTweens();
  float factor = 0.0f;
  for (auto _ : state) {
    // A 0.016 s frame over a length of 0.5 s advances the factor by 0.032. It climbs to about
    // 1.024 after 32 steps, then restarts at 0 instead of running backwards.
    factor = factor >= 1.0f ? 0.0f : factor + 0.032f;
    for (OneTween::OneTweenPosition* t : tweens) {
      const glm::vec3 p(t->CurveGroups[0].AnimCurve.Evaluate(factor) * 10.0f,
                        t->CurveGroups[1].AnimCurve.Evaluate(factor) * 5.0f,
                        t->CurveGroups[2].AnimCurve.Evaluate(factor) * 0.0f);
      t->transform()->set_localPosition(p);
    }
    // Makes the compiler treat the written positions as observed, so it cannot drop the stores.
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kTweens);
  Engine::Reset();
}
BENCHMARK(BM_TweenFrame_plain);

}  // namespace

int main(int argc, char** argv) {
  return nox_bench::RunWithRatios(argc, argv, {{"BM_TweenFrame", "BM_TweenFrame_plain"}});
}
