/*
 * Covers LuaEnv as C++ code uses it: running text and precompiled chunks, reading results and
 * errors, giving scripts their own environment table, supplying modules through loaders, and
 * steering the collector. DoString and DoBytes answer the chunk's results, or nothing on failure.
 * The error text then goes to the console, or to the caller's string if one was passed. The last
 * test fixes what the calls answer once the environment has been disposed.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/lua/lua_env.h"
#include "support/console_capture.h"

namespace {

using engine::LogType;
using engine::lua::LuaEnv;
using engine::lua::LuaFunction;
using engine::lua::LuaTable;
using engine::lua::LuaValue;
using testing_support::ConsoleCapture;

TEST(LuaEnv, DoStringAnswersEveryResultWithItsKind) {
  LuaEnv env;
  // The integer is 2 to the power 53 plus 1, which a double cannot hold, so a detour through
  // double would change it. The doubled backslash leaves the escape for Lua to read, giving a
  // three-byte string with a NUL inside. The leading nil must be counted as a result, not taken
  // for the end.
  const auto results = env.DoString("return nil, true, 9007199254740993, 0.5, 'a\\0b', {}, print");
  ASSERT_TRUE(results);
  ASSERT_EQ(results->size(), 7u);
  EXPECT_TRUE(results->at(0).IsNil());
  EXPECT_TRUE(results->at(1).AsBool());
  EXPECT_EQ(results->at(2).type(), LuaValue::Type::Integer);
  EXPECT_EQ(results->at(2).AsInteger(), 9007199254740993LL);
  EXPECT_EQ(results->at(3).type(), LuaValue::Type::Number);
  EXPECT_EQ(results->at(4).AsString(), std::string("a\0b", 3));
  EXPECT_EQ(results->at(5).type(), LuaValue::Type::Table);
  EXPECT_EQ(results->at(6).type(), LuaValue::Type::Function);
}

TEST(LuaEnv, ErrorsAreLoggedWithChunkNameAndTracebackOrHandedBack) {
  LuaEnv env;
  ConsoleCapture console;
  EXPECT_FALSE(env.DoString("local x = nil; return x.field", "launch"));
  // Lua writes a chunk name that has no leading @ or = as [string "launch"], followed by the line
  // number.
  EXPECT_EQ(console.Count(LogType::Error, "Lua chunk 'launch' failed: [string \"launch\"]:1:"), 1);
  EXPECT_TRUE(console.Contains("stack traceback"));
  EXPECT_FALSE(env.DoString("this is not lua", "broken"));
  EXPECT_EQ(console.Count(LogType::Error, "Lua chunk 'broken' failed"), 1);

  console.Clear();
  std::string error;
  EXPECT_FALSE(env.DoString("error('kept for the caller')", "main", {}, &error));
  EXPECT_NE(error.find("kept for the caller"), std::string::npos);
  // The caller's string takes the place of the log, so the console stays empty.
  EXPECT_EQ(console.Entries().size(), 0u);
  EXPECT_TRUE(env.DoString("return 1"));  // the state is still usable
}

TEST(LuaEnv, ScriptEnvironmentTableKeepsAssignmentsAndFallsThroughToGlobals) {
  LuaEnv env;
  LuaTable script_env = env.NewTable();
  LuaTable meta = env.NewTable();
  // Only __index is set, not __newindex: names missing from script_env are read from the globals,
  // while assignments stay in script_env.
  meta.Set("__index", env.Global());
  script_env.SetMetatable(meta);
  env.SetGlobal("ENGINE_EDITOR", false);
  script_env.Set("CommandLine", "{}");

  // CommandLine comes from script_env and ENGINE_EDITOR from the globals, so the text joined is
  // "{}" and "false".
  ASSERT_TRUE(env.DoString("assigned = CommandLine .. tostring(ENGINE_EDITOR)", "main", script_env));
  EXPECT_EQ(script_env.Get<std::string>("assigned"), "{}false");
  EXPECT_EQ(env.GetGlobal<std::string>("assigned"), std::nullopt);
  EXPECT_EQ(script_env.Get<bool>("ENGINE_EDITOR"), false);  // read through "__index"
}

TEST(LuaEnv, DoBytesRunsSourceAndPrecompiledChunks) {
  LuaEnv env;
  const auto dumped = env.DoString("return string.dump(function() return 40 + 2 end)");
  ASSERT_TRUE(dumped);
  const std::string bytes = dumped->at(0).AsString();
  // Bytecode may contain zero bytes, so it is passed as pointer and length. The view points into
  // bytes, which has to stay alive during the call.
  const auto results = env.DoBytes({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, "bin");
  ASSERT_TRUE(results);
  EXPECT_EQ(results->at(0).AsInteger(), 42);
}

TEST(LuaEnv, LoadersRunInOrderBeforeFileSearchersAndMayRenameTheChunk) {
  LuaEnv env;
  // Records which loader was asked for which name, in order.
  std::vector<std::string> asked;
  // A loader answers nullopt to pass the request on, or the module's source to end the search. It
  // gets the name by reference, and what it writes there becomes the chunk's name.
  const int first = env.AddLoader([&](std::string& name) -> std::optional<std::string> {
    asked.push_back("first:" + name);
    if (name != "game.main") return std::nullopt;
    name = "game/main";
    // The module reports its own chunk name and the argument it was given. That shows the rename
    // to game/main changes the first, while require still passes game.main.
    return std::string("return {source = debug.getinfo(1, 'S').source, arg = ...}");
  });
  env.AddLoader([&](std::string& name) -> std::optional<std::string> {
    asked.push_back("second:" + name);
    if (name == "string") return std::string("return 'shadowed'");
    if (name == "broken") return std::string("return +");
    // A C++ exception leaving a loader has to become a Lua error, which the script's pcall can
    // catch.
    if (name == "throws") throw std::runtime_error("the archive is damaged");
    return std::nullopt;
  });

  std::string error;
  // Each failing require is wrapped in pcall, so the chunk goes on and returns its error texts
  // along with the other results.
  const auto results = env.DoString(R"(
    local m = require "game.main"
    local missing_ok, missing = pcall(require, "nowhere.to.be.found")
    local broken_ok, broken = pcall(require, "broken")
    local throws_ok, throws = pcall(require, "throws")
    return m.source, m.arg, missing_ok, missing, broken, throws, require("string") == string
  )", "chunk", {}, &error);
  ASSERT_TRUE(results) << error;
  EXPECT_EQ(results->at(0).AsString(), "game/main");
  EXPECT_EQ(results->at(1).AsString(), "game.main");
  EXPECT_FALSE(results->at(2).AsBool());
  EXPECT_NE(results->at(3).AsString().find("no custom loader answered 'nowhere.to.be.found'"), std::string::npos);
  EXPECT_NE(results->at(4).AsString().find("error loading module 'broken'"), std::string::npos);
  EXPECT_NE(results->at(5).AsString().find("the archive is damaged"), std::string::npos);
  EXPECT_TRUE(results->at(6).AsBool()) << "an already loaded module never reaches the loaders";
  EXPECT_EQ(asked.front(), "first:game.main");

  // AddLoader answered an identifier for this loader. It works once, and a second removal finds
  // nothing.
  EXPECT_TRUE(env.RemoveLoader(first));
  EXPECT_FALSE(env.RemoveLoader(first));
  asked.clear();
  EXPECT_FALSE(env.DoString("require 'other'", "chunk", {}, &error));
  // Only the remaining loader is asked, and as it does not know the name, the require fails.
  EXPECT_EQ(asked, std::vector<std::string>{"second:other"});
}

// A plain function can be recognised by its address, so it can be removed without keeping the
// identifier from AddLoader.
std::optional<std::string> StaticLoader(std::string& name) {
  if (name != "static.module") return std::nullopt;
  return std::string("return 'from the static loader'");
}

TEST(LuaEnv, PlainFunctionLoadersAreRemovedByNamingTheFunction) {
  LuaEnv env;
  env.AddLoader(StaticLoader);
  // A second loader stays registered, so the removal below has to pick the right one of two.
  env.AddLoader([](std::string&) -> std::optional<std::string> { return std::nullopt; });
  EXPECT_EQ(env.DoString("return require 'static.module'")->at(0).AsString(), "from the static loader");
  EXPECT_TRUE(env.RemoveLoader(StaticLoader));
  EXPECT_FALSE(env.RemoveLoader(StaticLoader));
  std::string error;
  // Clearing package.loaded matters: require would otherwise return the cached module without
  // asking any loader.
  EXPECT_FALSE(env.DoString("package.loaded['static.module'] = nil return require 'static.module'", "c", {}, &error));
  EXPECT_NE(error.find("no custom loader answered 'static.module'"), std::string::npos);
}

TEST(LuaEnv, ProcessEnvironmentDoesNotChangeModulePaths) {
  // Lua normally reads LUA_PATH when its package library is opened, so the variable is set only
  // while the environment is constructed and removed straight after.
  setenv("LUA_PATH", "/nowhere/?.lua", 1);
  LuaEnv env;
  unsetenv("LUA_PATH");
  const auto path = env.DoString("return package.path");
  ASSERT_TRUE(path);
  EXPECT_EQ(path->at(0).AsString().find("/nowhere/"), std::string::npos);
}

TEST(LuaEnv, CollectorStepsFullCollectAndHeapSize) {
  LuaEnv env;
  const int idle = env.MemoryKB();
  EXPECT_GT(idle, 0);
  // The 20000 small tables become unreachable when garbage is set to nil, but their memory still
  // counts until the collector gets to them.
  ASSERT_TRUE(env.DoString("garbage = {} for i = 1, 20000 do garbage[i] = {i} end garbage = nil"));
  const int grown = env.MemoryKB();
  EXPECT_GT(grown, idle + 500);
  for (int i = 0; i < 5; ++i) env.GcStep();
  env.FullGc();
  // The steps alone promise no particular amount. Only after the full collection must the heap be
  // below half its grown size.
  EXPECT_LT(env.MemoryKB(), grown / 2);
}

TEST(LuaEnv, DisposedEnvironmentAnswersNoneEverywhere) {
  LuaEnv env;
  // Taken before Dispose, so this handle outlives the state it points into and tests what a stale
  // table answers.
  LuaTable globals = env.Global();
  env.Dispose();
  // Disposing again must do nothing.
  env.Dispose();
  EXPECT_TRUE(env.IsDisposed());
  ConsoleCapture console;
  std::string error;
  EXPECT_FALSE(env.DoString("return 1", "late", {}, &error));
  EXPECT_NE(error.find("disposed"), std::string::npos);
  EXPECT_TRUE(env.Global().IsNull());
  EXPECT_TRUE(env.NewTable().IsNull());
  EXPECT_EQ(env.MemoryKB(), 0);
  env.GcStep();
  env.Tick();
  EXPECT_EQ(globals.Get<int>("x"), std::nullopt);
  EXPECT_FALSE(globals.Set("x", 1));
  // One warning in all is expected since the capture began, although the stale table was used
  // twice, by Get and by Set.
  EXPECT_EQ(console.Count(LogType::Warning, "environment was closed"), 1);
}

}  // namespace
