// The binding's hot paths against the plain C API doing the same work:
// a static call from Lua, a native-to-Lua callback, a property read.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "platform/lua/lua_bind.h"
#include "platform/lua/lua_env.h"

namespace {

constexpr int kCallsPerIteration = 1000;

class Probe : public engine::Object {
 public:
  static int64_t Add(int64_t a, int64_t b) { return a + b; }
  int64_t value() const { return value_; }

 private:
  int64_t value_ = 3;
};

void Register() {
  static const bool done = [] {
    engine::lua::Bind<Probe>("Bench.Probe")
        .Static("Add", &Probe::Add)
        .Property("Value", &Probe::value);
    return true;
  }();
  (void)done;
}

int RawAdd(lua_State* L) {
  lua_pushinteger(L, luaL_checkinteger(L, 1) + luaL_checkinteger(L, 2));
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
void BM_PropertyRead_RawUserdata(benchmark::State& state) {
  RunLoop(state, "local o = raw_probe", "s = s + o.Value");
}
void BM_PropertyRead_Bound(benchmark::State& state) { RunLoop(state, "local o = probe", "s = s + o.Value"); }

void BM_Callback_BarePcall(benchmark::State& state) {
  Fixture f;
  lua_State* L = f.env.state();
  f.env.DoString("function twice(x) return x * 2 end");
  lua_getglobal(L, "twice");
  const int ref = luaL_ref(L, LUA_REGISTRYINDEX);
  int64_t sum = 0;
  for (auto _ : state) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
    lua_pushinteger(L, 21);
    if (lua_pcall(L, 1, 1, 0) == LUA_OK) sum += lua_tointeger(L, -1);
    lua_pop(L, 1);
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
BENCHMARK(BM_Callback_BarePcall);
BENCHMARK(BM_Callback_LuaFunction);
BENCHMARK(BM_PropertyRead_RawUserdata);
BENCHMARK(BM_PropertyRead_Bound);

// Keeps each run's time so the ratios against the baselines can be printed.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& run : runs) times_[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  void PrintRatio(const char* what, const std::string& bound, const std::string& baseline, double aim) const {
    const auto b = times_.find(bound);
    const auto r = times_.find(baseline);
    if (b == times_.end() || r == times_.end() || r->second <= 0) return;
    std::printf("%-34s %.2fx its baseline (aim: at most %.1f)\n", what, b->second / r->second, aim);
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatio("bound static call", "BM_StaticCall_Bound", "BM_StaticCall_RawCFunction", 1.5);
  reporter.PrintRatio("native-to-Lua callback", "BM_Callback_LuaFunction", "BM_Callback_BarePcall", 1.3);
  reporter.PrintRatio("property read on a handle", "BM_PropertyRead_Bound", "BM_PropertyRead_RawUserdata", 1.5);
  benchmark::Shutdown();
  return 0;
}
