// Loading 500 modules the way require finds them in script cache archives
// (archive read, decipher, unpack, lookup, compile) against compiling the
// same plain sources with luaL_loadbuffer.
#include <benchmark/benchmark.h>

#include <lua.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/crypto/script_cache_archive.h"
#include "platform/app/app_paths.h"
#include "platform/app/app_platform.h"
#include "platform/text/format.h"
#include "ratio_reporter.h"
#include "resources/config/resource_loader_config.h"
#include "scripting/cache/lua_cache.h"
#include "scripting/cache/lua_module_search.h"
#include "support/temp_dir.h"

namespace {

// Writes generated Lua modules into packed archives on disk and keeps their plain sources in
// memory, then times compiling them from each. The constructor of Modules does the packing once,
// and names and sources stay index-aligned with what was packed. Both benchmarks end in the same
// Compile helper, so the difference between them is the cost of finding and unpacking a module.
constexpr int kGroups = 10;
constexpr int kModulesPerGroup = 50;

// The group and module numbers go into the leading comment, so no two sources are the same text
// although their eight functions match.
std::string ModuleSource(int group, int module) {
  std::ostringstream s;
  s << "-- module " << group << "." << module << "\nlocal M = {}\n";
  for (int f = 0; f < 8; ++f) {
    s << "function M.f" << f << "(a, b)\n  local t = {}\n  for i = 1, a do t[i] = i * b + " << f
      << " end\n  return #t, t\nend\n";
  }
  s << "return M\n";
  return s.str();
}

struct Modules {
  Modules() {
    engine::AppPaths::Configure(dir / "app", dir / "data");
    engine::AppPlatform::SetPlatform(engine::RuntimePlatform::AndroidPlayer);
    // Paths and platform are set before the configuration is reset and LocalSrcPath is read, so
    // the archives are written to the folder that applies under these settings.
    ResourceLoaderConfig::Reset();
    for (int g = 0; g < kGroups; ++g) {
      const std::string group = engine::Format("g{0}", g);
      std::vector<ScriptRecord> records;
      for (int m = 0; m < kModulesPerGroup; ++m) {
        const std::string source = ModuleSource(g, m);
        // A record carries only the module part of the name; the group becomes the folder. Module
        // g3.m7 is record m7 in g3/config.bytes.
        records.push_back({engine::Format("m{0}", m), engine::ToBytes(source)});
        names.push_back(engine::Format("{0}.m{1}", group, m));
        sources.push_back(source);
      }
      engine::Bytes file;
      ScriptCacheArchive::Pack(records, file);
      const auto path = std::filesystem::path(ResourceLoaderConfig::LocalSrcPath()) / group / "config.bytes";
      std::filesystem::create_directories(path.parent_path());
      // The stream is a temporary, so the file is flushed and closed at the end of this statement,
      // before anything can read it.
      std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()),
                                                  static_cast<std::streamsize>(file.size()));
    }
  }
  // Members are built before the constructor body runs, so the folder exists when the body uses
  // it.
  testing_support::TempDir dir;
  std::vector<std::string> names;
  std::vector<std::string> sources;
};

Modules& Fixture() {
  static Modules modules;
  return modules;
}

void Compile(lua_State* L, const std::string& chunk, const std::string& name, benchmark::State& state) {
  if (luaL_loadbuffer(L, chunk.data(), chunk.size(), name.c_str()) != LUA_OK) state.SkipWithError("compile failed");
  // luaL_loadbuffer leaves one value either way, the compiled chunk or an error message, so one
  // pop balances the stack. The chunk is never run.
  lua_pop(L, 1);
}

void BM_ArchiveModules(benchmark::State& state) {
  Modules& m = Fixture();
  // A bare state without the standard libraries is enough, since the modules are compiled and not
  // executed.
  lua_State* L = luaL_newstate();
  for (auto _ : state) {
    // Clearing inside the timed loop makes each iteration read the archives again instead of
    // reusing what an earlier one cached.
    LuaCache::Clear();
    for (const std::string& name : m.names) {
      const auto chunk = LuaModuleSearch::LoadFromCache(name);
      if (!chunk) state.SkipWithError("module missing");
      else Compile(L, *chunk, name, state);
    }
  }
  lua_close(L);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(m.names.size()));
}
BENCHMARK(BM_ArchiveModules)->Unit(benchmark::kMillisecond);

void BM_PlainLoadBuffer(benchmark::State& state) {
  Modules& m = Fixture();
  lua_State* L = luaL_newstate();
  for (auto _ : state) {
    for (size_t i = 0; i < m.sources.size(); ++i) Compile(L, m.sources[i], m.names[i], state);
  }
  lua_close(L);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(m.sources.size()));
}
BENCHMARK(BM_PlainLoadBuffer)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return nox_bench::RunWithRatios(argc, argv, {{"BM_ArchiveModules", "BM_PlainLoadBuffer"}});
}
