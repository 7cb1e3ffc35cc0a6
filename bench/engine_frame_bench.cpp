// The frame loop's hot paths: a frame of 10,000 behaviours' updates against
// a plain loop over the same virtual calls; allocations in steady-state
// frames (counted by the replaced global operator new; must be 0); finding
// objects by path in a 10,000-object tree against a plain scan of names.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/console/console.h"
#include "platform/engine/engine.h"
#include "platform/engine/routine.h"
#include "platform/engine/time.h"
#include "platform/object/behaviour.h"
#include "platform/object/scene_object.h"
#include "allocation_measure.h"
#include "ratio_reporter.h"

namespace {

using engine::Engine;
using engine::SceneObject;

constexpr int kBehaviours = 10000;

class Spinner : public engine::Behaviour {
 public:
  long long count = 0;
  void Update() override { ++count; }
};

// Every frame callback plus a routine that waits a frame at a time.
class Busy : public engine::Behaviour {
 public:
  long long count = 0;

 protected:
  void Start() override { StartRoutine(Loop()); }
  void FixedUpdate() override { ++count; }
  void Update() override { ++count; }
  void LateUpdate() override { ++count; }

 private:
  engine::Routine Loop() {
    for (;;) {
      co_await engine::NextFrame{};
      co_await engine::WaitSeconds{0.001f};
      ++count;
    }
  }
};

void Fresh() {
  engine::Console::SetEcho(false);
  Engine::Reset();
}

void BM_Frame10kUpdates(benchmark::State& state) {
  Fresh();
  engine::Time::set_fixedDeltaTime(1000.0f);  // Updates only
  for (int i = 0; i < kBehaviours; ++i) SceneObject::Create("s")->AddComponent<Spinner>();
  for (int i = 0; i < 3; ++i) Engine::Tick(0.016f);  // Start, then the unused callbacks drop out
  for (auto _ : state) Engine::Tick(0.016f);
  state.SetItemsProcessed(state.iterations() * kBehaviours);
  Engine::Reset();
}
BENCHMARK(BM_Frame10kUpdates);

void BM_Frame10kUpdates_plain(benchmark::State& state) {
  Fresh();
  std::vector<Spinner*> spinners;
  for (int i = 0; i < kBehaviours; ++i) spinners.push_back(SceneObject::Create("s")->AddComponent<Spinner>());
  for (auto _ : state) {
    for (Spinner* s : spinners) s->Update();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kBehaviours);
  Engine::Reset();
}
BENCHMARK(BM_Frame10kUpdates_plain);

void BM_SteadyStateAllocations(benchmark::State& state) {
  Fresh();
  engine::Time::set_fixedDeltaTime(0.02f);
  for (int i = 0; i < 1000; ++i) SceneObject::Create("b")->AddComponent<Busy>();
  for (int i = 0; i < 10; ++i) Engine::Tick(0.016f);
  nox_bench::MeasureAllocations(state, [] { Engine::Tick(0.016f); }, 0);
  Engine::Reset();
}
BENCHMARK(BM_SteadyStateAllocations);

// 10 roots x 10 x 10 x 10 = 10,000 objects named r0..r9 / b0..b9 / c0..c9 /
// d0..d8 (names repeat on each level).
void Grow(engine::Transform* parent, int level, std::vector<std::string>& names) {
  static constexpr char kLevels[] = {'r', 'b', 'c', 'd'};
  if (level == 4) return;
  const int count = level == 3 ? 9 : 10;
  for (int i = 0; i < count; ++i) {
    char name[8];
    std::snprintf(name, sizeof name, "%c%d", kLevels[level], i);
    SceneObject* o = SceneObject::Create(name);
    if (parent) o->transform()->SetParent(parent, false);
    names.push_back(o->name());
    Grow(o->transform(), level + 1, names);
  }
}

std::vector<std::string> BuildTree() {
  std::vector<std::string> names;
  Grow(nullptr, 0, names);
  return names;
}

void BM_FindRootedPath(benchmark::State& state) {
  Fresh();
  BuildTree();
  for (auto _ : state) benchmark::DoNotOptimize(SceneObject::Find("/r9/b9/c9/d8"));
  Engine::Reset();
}
BENCHMARK(BM_FindRootedPath);

void BM_FindPathAnywhere(benchmark::State& state) {
  Fresh();
  BuildTree();
  // "c9/d8" first matches under the last root: a walk over the whole tree.
  for (auto _ : state) benchmark::DoNotOptimize(SceneObject::Find("r9/b9/c9/d8"));
  Engine::Reset();
}
BENCHMARK(BM_FindPathAnywhere);

void BM_FindPathAnywhere_plain(benchmark::State& state) {
  Fresh();
  const std::vector<std::string> names = BuildTree();
  const std::string target = "absent";
  for (auto _ : state) {
    const std::string* hit = nullptr;
    for (const std::string& n : names) {
      if (n == target) hit = &n;
    }
    benchmark::DoNotOptimize(hit);
  }
  Engine::Reset();
}
BENCHMARK(BM_FindPathAnywhere_plain);

}  // namespace

int main(int argc, char** argv) {
  return nox_bench::RunWithRatios(argc, argv,
                                  {{"BM_Frame10kUpdates", "BM_Frame10kUpdates_plain"},
                                   {"BM_FindPathAnywhere", "BM_FindPathAnywhere_plain"},
                                   {"BM_FindRootedPath", "BM_FindPathAnywhere_plain"}});
}
