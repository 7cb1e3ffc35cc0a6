// One frame of 100, 1,000 or 10,000 LuaBehaviour components calling their
// tables' Update, against a plain loop of lua_pcalls of the same function
// with the same component as its argument and the binding's traceback
// handler, in the same Lua state. The cost per object must stay flat as the
// objects grow, and a frame makes no heap call.
#include <benchmark/benchmark.h>

#include <lua.hpp>

#include <vector>

#include "allocation_measure.h"
#include "core/core_registration.h"
#include "platform/platform_registration.h"
#include "platform/engine/engine.h"
#include "platform/lua/lua_stack.h"
#include "platform/object/scene_object.h"
#include "ratio_reporter.h"
#include "scripting/behaviour/lua_behaviour.h"
#include "scripting/env/lua_env_util.h"
#include "scripting/scripting_registration.h"

namespace {

// Times one engine frame over many scripted components against direct protected calls of the same
// Lua function. Build makes a fresh engine and Lua environment and attaches the components through
// the script's attach function, which also stores them in a Lua table. The frame benchmark then
// only ticks the engine, while the plain one takes the same components out of that table and calls
// update itself. Each benchmark ends with TearDown, so no run inherits objects from the one
// before.
constexpr const char* kScript = R"lua(
  calls = 0
  components = {}
  function update(self) calls = calls + 1 end
  function attach(c)
    c:AttachLuaBehavior({Update = update})
    c:InitAllLuaFunction()
    components[#components + 1] = c
  end
)lua";

// The inverted rate gives time divided by iterations times objects: a frame of 50 microseconds
// over 1,000 objects shows as 50 nanoseconds.
void PerObject(benchmark::State& state, int objects) {
  state.counters["per_object"] = benchmark::Counter(
      static_cast<double>(objects), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// A scene of `count` behaviours attached from the script.
void Build(int count) {
  engine::Engine::Reset();
  LuaEnvUtil::Init();
  LuaEnvUtil::LuaEnv()->DoString(kScript);
  // This handle is local to Build, so it is gone before TearDown clears the environment it came
  // from.
  const auto attach = *LuaEnvUtil::LuaEnv()->GetGlobal<engine::lua::LuaFunction>("attach");
  for (int i = 0; i < count; ++i) attach.Call(engine::SceneObject::Create("b")->AddComponent<LuaBehaviour>());
}

void TearDown() {
  // The scene goes first, while the Lua environment that supplied the components' tables still
  // exists.
  engine::Engine::Reset();
  LuaEnvUtil::Clear();
}

void BM_LuaBehaviourFrame(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Build(count);
  nox_bench::MeasureAllocations(state, [] { engine::Engine::Tick(1.0f / 60.0f); }, 10);
  PerObject(state, count);
  TearDown();
}
BENCHMARK(BM_LuaBehaviourFrame)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_PlainPcalls(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  // The same scene is built but never ticked here, so Update runs only through the loop below.
  Build(count);
  lua_State* L = LuaEnvUtil::LuaEnv()->state();
  lua_getglobal(L, "update");
  // luaL_ref pops the function and returns a registry key, so the timed loop fetches it by integer
  // rather than by global name.
  const int fn = luaL_ref(L, LUA_REGISTRYINDEX);
  std::vector<int> selves;
  lua_getglobal(L, "components");
  for (int i = 1; i <= count; ++i) {
    lua_rawgeti(L, -1, i);
    // The reference pops the component again, which leaves the table at index -1 for the next
    // lua_rawgeti.
    selves.push_back(luaL_ref(L, LUA_REGISTRYINDEX));
  }
  lua_pop(L, 1);
  nox_bench::MeasureAllocations(state, [&] {
    for (const int self : selves) {
      const int top = lua_gettop(L);
      lua_pushcfunction(L, engine::lua::detail::Traceback);
      lua_rawgeti(L, LUA_REGISTRYINDEX, fn);
      lua_rawgeti(L, LUA_REGISTRYINDEX, self);
      // The handler's index must be absolute. With top = 0 the handler is at 1, the function at 2
      // and the argument at 3, and the call removes the last two.
      lua_pcall(L, 1, 0, top + 1);
      // Drops the handler, and the error message too if the call failed, so the stack does not
      // grow from one object to the next.
      lua_settop(L, top);
    }
  }, 10);
  PerObject(state, count);
  // The references are released while the state is still open; TearDown clears it afterwards.
  for (const int self : selves) luaL_unref(L, LUA_REGISTRYINDEX, self);
  luaL_unref(L, LUA_REGISTRYINDEX, fn);
  TearDown();
}
BENCHMARK(BM_PlainPcalls)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  RegisterPlatformTypes();
  RegisterCoreTypes();
  RegisterScriptingTypes();
  // The last two pairs compare a benchmark with itself at 100 objects, so a ratio near 1 means a
  // flat cost per object.
  return nox_bench::RunWithRatios(argc, argv,
                                  {{"BM_LuaBehaviourFrame/100", "BM_PlainPcalls/100"},
                                   {"BM_LuaBehaviourFrame/1000", "BM_PlainPcalls/1000"},
                                   {"BM_LuaBehaviourFrame/10000", "BM_PlainPcalls/10000"},
                                   {"BM_LuaBehaviourFrame/1000.per_object", "BM_LuaBehaviourFrame/100.per_object"},
                                   {"BM_LuaBehaviourFrame/10000.per_object", "BM_LuaBehaviourFrame/100.per_object"}});
}
