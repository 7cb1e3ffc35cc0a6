// Frames of a 1,000-item scroll view that scrolls back and forth with eased
// scrolls while a Lua cell-position callback moves each shown cell, against a
// plain loop that calls the same Lua function with the same places. Heap
// allocations are counted by the replaced operator new, the Lua heap by its
// size with the collector stopped.
#include <benchmark/benchmark.h>

#include <cmath>

#include "allocation_measure.h"
#include "platform/console/console.h"
#include "platform/engine/engine.h"
#include "platform/lua/engine_bindings.h"
#include "platform/lua/lua_env.h"
#include "platform/object/scene_object.h"
#include "platform/tween/ease.h"
#include "platform/ui/scroller.h"
#include "ratio_reporter.h"
#include "ui/scroll/cell.h"
#include "ui/scroll/scroll_view.h"
#include "ui/ui_bindings.h"

namespace {

using engine::Engine;

constexpr int kItems = 1000;
constexpr float kFrame = 1.0f / 60.0f;
constexpr const char* kLayout = R"(
  collectgarbage("stop")
  calls = 0
  function place(cell, position)
    calls = calls + 1
    cell.transform:SetLocalPosition(0, (0.5 - position) * 1000, 0)
  end
)";

struct List {
  engine::lua::LuaEnv* env = nullptr;
  Orrin::UI::ScrollView* view = nullptr;
  engine::Scroller* scroller = nullptr;
  bool forward = true;
};

// Bounces between two far items, one eased scroll of 40 frames after another.
void Bounce(List& list) {
  if (list.scroller->isScrolling()) return;
  list.forward = !list.forward;
  list.view->ScrollTo(list.forward ? 900 : 100, 40 * kFrame, list.forward ? 14 : 21);
}

List Make(engine::lua::LuaEnv& env) {
  engine::Console::SetEcho(false);
  Engine::Reset();
  RegisterUiTypes();
  env.DoString(kLayout);
  List list;
  list.env = &env;
  engine::SceneObject* root = engine::SceneObject::Create("List");
  list.scroller = root->AddComponent<engine::Scroller>();
  list.view = root->AddComponent<Orrin::UI::ScrollView>();
  engine::SceneObject* prefab = engine::SceneObject::Create("Cell");
  prefab->SetActive(false);
  prefab->AddComponent<Orrin::UI::Cell>();
  list.view->scroller = list.scroller;
  list.view->cellPrefab = prefab;
  list.view->cellContainer = root->transform();
  auto place = env.GetGlobal<engine::lua::LuaFunction>("place");
  list.view->OnCellPosition(ScriptCellPosition(place));
  list.view->SetTotalCount(kItems);
  return list;
}

void BM_ScrollFrame(benchmark::State& state) {
  engine::lua::BindEngineClasses();
  BindUiClasses();
  engine::lua::LuaEnv env;
  List list = Make(env);
  for (int i = 0; i < 200; ++i) {
    Bounce(list);
    Engine::Tick(kFrame);
  }
  const double lua_before = env.MemoryKB();
  nox_bench::MeasureAllocations(state, [&] {
    Bounce(list);
    Engine::Tick(kFrame);
  }, 0);
  const auto iterations = static_cast<double>(state.iterations());
  state.counters["lua_bytes_per_iter"] = iterations > 0 ? (env.MemoryKB() - lua_before) * 1024.0 / iterations : 0.0;
  state.counters["lua_calls_per_iter"] = iterations > 0 ? env.GetGlobal<double>("calls").value_or(0) / iterations : 0.0;
  state.SetItemsProcessed(state.iterations());
  Engine::Reset();
}
BENCHMARK(BM_ScrollFrame);

// The same Lua calls with the same places, from a plain loop over the cells
// and an eased position, plus the engine's empty frame.
void BM_ScrollFrame_plain(benchmark::State& state) {
  engine::lua::BindEngineClasses();
  BindUiClasses();
  engine::lua::LuaEnv env;
  List list = Make(env);
  auto place = *env.GetGlobal<engine::lua::LuaFunction>("place");
  std::vector<engine::SceneObject*> cells;
  for (const auto& cell : list.view->pool) cells.push_back(cell->sceneObject());
  list.view->sceneObject()->SetActive(false);
  float elapsed = 0.0f;
  for (auto _ : state) {
    elapsed = std::fmod(elapsed + kFrame, 80 * kFrame);
    const float t = std::fmod(elapsed, 40 * kFrame) / (40 * kFrame);
    const float position = 100.0f + 800.0f * engine::EaseValue(engine::Ease::OutCubic, t);
    const float p = position - 2.5f;
    const float first = std::ceil(p);
    for (std::size_t i = 0; i < cells.size(); ++i) {
      const float at = (first - p) * 0.2f + static_cast<float>(i) * 0.2f;
      if (at <= 1.0f) place.Call(cells[i], at);
    }
    Engine::Tick(kFrame);
  }
  state.SetItemsProcessed(state.iterations());
  Engine::Reset();
}
BENCHMARK(BM_ScrollFrame_plain);

}  // namespace

int main(int argc, char** argv) {
  return nox_bench::RunWithRatios(argc, argv, {{"BM_ScrollFrame", "BM_ScrollFrame_plain"}});
}
