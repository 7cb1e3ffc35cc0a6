// The binding's hot paths against the plain C API doing the same work:
// a static call and a method call from Lua against hand-written
// lua_CFunctions that check their argument types as strictly, a
// native-to-Lua callback against lua_pcall with the same traceback handler,
// and a property read.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "platform/lua/lua_bind.h"
#include "platform/lua/lua_env.h"
#include "ratio_reporter.h"

namespace {

constexpr int kCallsPerIteration = 1000;

class Probe : public engine::Object {
 public:
  static int64_t Add(int64_t a, int64_t b) { return a + b; }
  int64_t Plus(int64_t a) const { return a + value_; }
  int64_t value() const { return value_; }

 private:
  int64_t value_ = 3;
};

void Register() {
  static const bool done = [] {
    engine::lua::Bind<Probe>("Bench.Probe")
        .Static("Add", &Probe::Add)
        .Method("Plus", &Probe::Plus)
        .Property("Value", &Probe::value);
    return true;
  }();
  (void)done;
}

// An integer argument read as strictly as the binding reads it (a number
// with an integer value; no strings), or a Lua error.
lua_Integer CheckedInteger(lua_State* L, int i) {
  int ok = 0;
  const lua_Integer v = lua_type(L, i) == LUA_TNUMBER ? lua_tointegerx(L, i, &ok) : 0;
  if (!ok) luaL_typeerror(L, i, "integer");
  return v;
}

int RawAdd(lua_State* L) {
  if (lua_gettop(L) != 2) return luaL_error(L, "Add takes 2 arguments");
  lua_pushinteger(L, CheckedInteger(L, 1) + CheckedInteger(L, 2));
  return 1;
}

constexpr const char* kRawProbe = "Bench.RawProbe";

// A method by hand: the object checked by its metatable, then its argument.
int RawPlus(lua_State* L) {
  if (lua_gettop(L) != 2) return luaL_error(L, "Plus takes 1 argument");
  const Probe* probe = *static_cast<Probe**>(luaL_checkudata(L, 1, kRawProbe));
  lua_pushinteger(L, probe->Plus(CheckedInteger(L, 2)));
  return 1;
}

// A hand-written userdata over the same object: what a binding by hand costs.
int RawIndex(lua_State* L) {
  auto* probe = *static_cast<Probe**>(lua_touserdata(L, 1));
  const char* key = lua_tostring(L, 2);
  if (key && std::strcmp(key, "Value") == 0) {
    lua_pushinteger(L, probe->value());
    return 1;
  }
  lua_pushnil(L);
  return 1;
}

struct Fixture {
  Fixture() {
    Register();
    lua_State* L = env.state();
    lua_register(L, "raw_add", RawAdd);
    *static_cast<Probe**>(lua_newuserdatauv(L, sizeof(Probe*), 0)) = &probe;
    lua_createtable(L, 0, 1);
    lua_pushcfunction(L, RawIndex);
    lua_setfield(L, -2, "__index");
    lua_setmetatable(L, -2);
    lua_setglobal(L, "raw_probe");
    // The usual hand binding of methods: __index is the table of methods.
    *static_cast<Probe**>(lua_newuserdatauv(L, sizeof(Probe*), 0)) = &probe;
    luaL_newmetatable(L, kRawProbe);
    lua_createtable(L, 0, 1);
    lua_pushcfunction(L, RawPlus);
    lua_setfield(L, -2, "Plus");
    lua_setfield(L, -2, "__index");
    lua_setmetatable(L, -2);
    lua_setglobal(L, "raw_object");
    env.SetGlobal("probe", &probe);
  }
  // A function running `body` kCallsPerIteration times after `prelude`.
  engine::lua::LuaFunction Loop(const std::string& prelude, const std::string& body) {
    const auto made = env.DoString("return function() local s = 0 " + prelude + " for i = 1, " +
                                   std::to_string(kCallsPerIteration) + " do " + body + " end return s end");
    return made->at(0).AsFunction();
  }
  Probe probe;
  engine::lua::LuaEnv env;
};

void RunLoop(benchmark::State& state, const std::string& prelude, const std::string& body) {
  Fixture f;
  const engine::lua::LuaFunction loop = f.Loop(prelude, body);
  for (auto _ : state) benchmark::DoNotOptimize(loop.Call<int64_t>());
  state.SetItemsProcessed(state.iterations() * kCallsPerIteration);
}

// Both sides look their function or object up once: the figures are the call alone.
void BM_StaticCall_RawCFunction(benchmark::State& state) { RunLoop(state, "local f = raw_add", "s = f(s, i)"); }
void BM_StaticCall_Bound(benchmark::State& state) { RunLoop(state, "local f = Bench.Probe.Add", "s = f(s, i)"); }
void BM_MethodCall_RawCFunction(benchmark::State& state) { RunLoop(state, "local o = raw_object", "s = o:Plus(i)"); }
void BM_MethodCall_Bound(benchmark::State& state) { RunLoop(state, "local o = probe", "s = o:Plus(i)"); }
void BM_PropertyRead_RawUserdata(benchmark::State& state) {
  RunLoop(state, "local o = raw_probe", "s = s + o.Value");
}
void BM_PropertyRead_Bound(benchmark::State& state) { RunLoop(state, "local o = probe", "s = s + o.Value"); }

// lua_pcall with the binding's own traceback handler, as a careful
// hand-written caller would make it.
void BM_Callback_Pcall(benchmark::State& state) {
  Fixture f;
  lua_State* L = f.env.state();
  f.env.DoString("function twice(x) return x * 2 end");
  lua_getglobal(L, "twice");
  const int ref = luaL_ref(L, LUA_REGISTRYINDEX);
  int64_t sum = 0;
  for (auto _ : state) {
    const int top = lua_gettop(L);
    lua_pushcfunction(L, engine::lua::detail::Traceback);
    lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
    lua_pushinteger(L, 21);
    if (lua_pcall(L, 1, 1, top + 1) == LUA_OK) sum += lua_tointeger(L, -1);
    lua_settop(L, top);
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations());
}

void BM_Callback_LuaFunction(benchmark::State& state) {
  Fixture f;
  f.env.DoString("function twice(x) return x * 2 end");
  const auto twice = *f.env.GetGlobal<engine::lua::LuaFunction>("twice");
  int64_t sum = 0;
  for (auto _ : state) sum += twice.Call<int64_t>(21).value_or(0);
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_StaticCall_RawCFunction);
BENCHMARK(BM_StaticCall_Bound);
BENCHMARK(BM_MethodCall_RawCFunction);
BENCHMARK(BM_MethodCall_Bound);
BENCHMARK(BM_Callback_Pcall);
BENCHMARK(BM_Callback_LuaFunction);
BENCHMARK(BM_PropertyRead_RawUserdata);
BENCHMARK(BM_PropertyRead_Bound);

}  // namespace

int main(int argc, char** argv) {
  return nox_bench::RunWithRatios(argc, argv,
                                  {{"BM_StaticCall_Bound", "BM_StaticCall_RawCFunction"},
                                   {"BM_MethodCall_Bound", "BM_MethodCall_RawCFunction"},
                                   {"BM_Callback_LuaFunction", "BM_Callback_Pcall"},
                                   {"BM_PropertyRead_Bound", "BM_PropertyRead_RawUserdata"}});
}
