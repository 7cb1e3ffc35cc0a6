// One frame of 1,000 LuaBehaviour components calling their tables' Update
// against 1,000 bare lua_pcall of the same function.
#include <benchmark/benchmark.h>

#include <lua.hpp>

#include "alloc_counter.h"
#include "platform/engine/engine.h"
#include "platform/object/scene_object.h"
#include "ratio_reporter.h"
#include "scripting/behaviour/lua_behaviour.h"
#include "scripting/env/lua_env_util.h"

namespace {

constexpr int kBehaviours = 1000;
constexpr const char* kScript = R"lua(
  calls = 0
  function update(self) calls = calls + 1 end
  function attach(c) c:AttachLuaBehavior({Update = update}); c:InitAllLuaFunction() end
)lua";

void BM_LuaBehaviourFrame(benchmark::State& state) {
  engine::Engine::Reset();
  LuaEnvUtil::Init();
  LuaEnvUtil::LuaEnv()->DoString(kScript);
  const auto attach = *LuaEnvUtil::LuaEnv()->GetGlobal<engine::lua::LuaFunction>("attach");
  for (int i = 0; i < kBehaviours; ++i) attach.Call(engine::SceneObject::Create("b")->AddComponent<LuaBehaviour>());
  engine::Engine::Tick(1.0f / 60.0f);
  const auto before = nox_bench::AllocationCount();
  for (auto _ : state) engine::Engine::Tick(1.0f / 60.0f);
  state.counters["allocs/frame"] =
      static_cast<double>(nox_bench::AllocationCount() - before) / static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations() * kBehaviours);
  engine::Engine::Reset();
  LuaEnvUtil::Clear();
}
BENCHMARK(BM_LuaBehaviourFrame)->Unit(benchmark::kMicrosecond);

void BM_BarePcall(benchmark::State& state) {
  lua_State* L = luaL_newstate();
  luaL_openlibs(L);
  luaL_dostring(L, "calls = 0 function update(self) calls = calls + 1 end");
  lua_getglobal(L, "update");
  const int fn = luaL_ref(L, LUA_REGISTRYINDEX);
  for (auto _ : state) {
    for (int i = 0; i < kBehaviours; ++i) {
      lua_rawgeti(L, LUA_REGISTRYINDEX, fn);
      lua_pushnil(L);
      lua_pcall(L, 1, 0, 0);
    }
  }
  state.SetItemsProcessed(state.iterations() * kBehaviours);
  lua_close(L);
}
BENCHMARK(BM_BarePcall)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return nox_bench::RunWithRatios(argc, argv, {{"BM_LuaBehaviourFrame", "BM_BarePcall"}});
}
