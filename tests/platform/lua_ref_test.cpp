/*
 * Checks how C++ handles to Lua values behave: copying, typed reads and writes, calls, and what
 * remains of them once their environment has closed or another thread has dropped them. Tests
 * build Lua state with DoString, fetch handles through GetGlobal, and compare returned values or
 * the messages a ConsoleCapture records. Failed conversions and calls come back as an empty
 * optional or false rather than as an exception, so the console is the only place where the cause
 * shows.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "lua_test_types.h"
#include "platform/lua/lua_env.h"
#include "platform/lua/multicast.h"
#include "support/console_capture.h"

namespace {

using engine::LogType;
using engine::lua::LuaEnv;
using engine::lua::LuaFunction;
using engine::lua::LuaTable;
using engine::lua::LuaValue;
using testing_support::ConsoleCapture;

TEST(LuaRef, CopiesAreIndependentAndCompareByIdentity) {
  LuaEnv env;
  ASSERT_TRUE(env.DoString("t = {n = 1} u = {n = 1}"));
  auto t = env.GetGlobal<LuaTable>("t");
  ASSERT_TRUE(t);
  LuaTable copy = *t;
  LuaTable moved = std::move(copy);
  EXPECT_TRUE(moved.SameAs(*t));
  // t and u have equal contents, so only table identity can make this comparison false.
  EXPECT_FALSE(moved.SameAs(*env.GetGlobal<LuaTable>("u")));
  t->Reset();
  EXPECT_TRUE(t->IsNull());
  EXPECT_EQ(moved.Get<int>("n"), 1);  // still held by the other reference
}

TEST(LuaRef, TableReadsAndWritesConvertAndHonourMetatables) {
  LuaEnv env;
  ASSERT_TRUE(env.DoString(R"(
    t = setmetatable({list = {1, 2, 3}, map = {a = 1}, name = "x"}, {__index = function(_, k) return k .. "!" end})
  )"));
  auto t = *env.GetGlobal<LuaTable>("t");
  EXPECT_EQ(t.Get<std::vector<int>>("list"), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ((t.Get<std::map<std::string, int>>("map")), (std::map<std::string, int>{{"a", 1}}));
  // The key is absent from the raw table, so __index answers with the key followed by "!".
  EXPECT_EQ(t.Get<std::string>("missing"), "missing!");
  EXPECT_EQ(t.Get<int>(1), std::nullopt);  // "1!" is no integer

  // Capture starts only here, so the failed read just above cannot add to the count.
  ConsoleCapture console;
  EXPECT_EQ(t.Get<int>("name"), std::nullopt);
  EXPECT_EQ(console.Count(LogType::Warning, "integer expected, got string"), 1);

  EXPECT_TRUE(t.Set("list", std::vector<std::string>{"p", "q"}));
  EXPECT_TRUE(t.Set(10, 2.5));
  EXPECT_EQ(env.DoString("return t.list[2], t[10]")->at(1).AsNumber(), 2.5);
  EXPECT_EQ(env.DoString("return t.list[2]")->at(0).AsString(), "q");
  // The integer key 10 has nothing at 1 before it, and the other keys are strings, so the length
  // is 0.
  EXPECT_EQ(env.Global().Get<LuaTable>("t")->Length(), 0);
}

TEST(LuaRef, WritesThroughAFailingMetamethodAreLoggedNotThrown) {
  LuaEnv env;
  ASSERT_TRUE(env.DoString("locked = setmetatable({}, {__newindex = function() error('locked table') end})"));
  ConsoleCapture console;
  EXPECT_FALSE(env.GetGlobal<LuaTable>("locked")->Set("k", 1));
  EXPECT_EQ(console.Count(LogType::Error, "locked table"), 1);
}

TEST(LuaRef, FunctionCallsConvertResultsAndReportErrorsWithTraceback) {
  LuaEnv env;
  ASSERT_TRUE(env.DoString(R"(
    function add(a, b) return a + b end
    function fail(why) error(why) end
    function name() return "nox" end
  )"));
  auto add = *env.GetGlobal<LuaFunction>("add");
  // 1 << 40 does not fit in 32 bits, so a narrowing step in either direction would change the sum.
  EXPECT_EQ(add.Call<int64_t>(int64_t{1} << 40, 1), (int64_t{1} << 40) + 1);
  EXPECT_EQ(add.Call<double>(0.25, 0.5), 0.75);
  EXPECT_EQ(env.GetGlobal<LuaFunction>("name")->Call<std::string>(), "nox");

  ConsoleCapture console;
  EXPECT_FALSE(env.GetGlobal<LuaFunction>("fail")->Call("callback failed"));
  EXPECT_EQ(add.Call<int>("x", 1), std::nullopt);
  EXPECT_EQ(env.GetGlobal<LuaFunction>("name")->Call<int>(), std::nullopt);
  // Entries follow the order of the three failing calls: the script's own error, the failed
  // addition, then the warning that "nox" is no integer.
  const auto entries = console.Entries();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_NE(entries[0].message.find("callback failed\nstack traceback:"), std::string::npos);
  EXPECT_NE(entries[1].message.find("attempt to add a 'string' with a 'number'"), std::string::npos);
  EXPECT_EQ(entries[2].type, LogType::Warning);
  EXPECT_EQ(lua_gettop(env.state()), 0) << "calls leave the stack as they found it";
}

TEST(LuaRef, TypedCallbackOverAFunction) {
  LuaEnv env;
  ASSERT_TRUE(env.DoString("function twice(x) return x * 2 end"));
  auto twice = env.GetGlobal<std::function<int(int)>>("twice");
  // The first test is for the optional, the second for a std::function that holds a target.
  ASSERT_TRUE(twice && *twice);
  EXPECT_EQ((*twice)(21), 42);
}

TEST(LuaRef, CallbacksHeldAfterTheirEnvironmentClosedAreLoggedNoOps) {
  auto env = lua_test::MakeEnv();
  ASSERT_TRUE(env->DoString("function twice(x) return x * 2 end"));
  std::function<int(int)> callback = *env->GetGlobal<std::function<int(int)>>("twice");
  LuaFunction function = *env->GetGlobal<LuaFunction>("twice");
  LuaTable globals = env->Global();
  engine::Multicast<int> event;
  event.AddScript(function);
  env->Dispose();

  ConsoleCapture console;
  EXPECT_EQ(callback(4), 0);
  EXPECT_EQ(callback(4), 0);
  EXPECT_EQ(console.Count(LogType::Warning, "environment was closed"), 1) << "one warning per reference";
  EXPECT_EQ(function.Call<int>(1), std::nullopt);
  event.Invoke(1);
  EXPECT_FALSE(globals.Set("x", 1));
  // The callback's two calls gave one warning; the function call, the event and the table write
  // add one each: 1 + 3 = 4.
  EXPECT_EQ(console.Count(LogType::Warning, "environment was closed"), 4);
  EXPECT_FALSE(function.IsAlive());
  LuaFunction copy = function;  // copying a dead reference is inert too
  EXPECT_FALSE(copy.IsAlive());
}

TEST(LuaRef, ReferencesDroppedOnAnotherThreadAreReleasedByTheTick) {
  LuaEnv env;
  ASSERT_TRUE(env.DoString(R"(
    collected = false
    held = setmetatable({}, {__gc = function() collected = true end})
  )"));
  // Held by unique_ptr so that the handle's destructor can be run on a thread of the test's
  // choosing.
  auto held = std::make_unique<LuaTable>(*env.GetGlobal<LuaTable>("held"));
  // With the global cleared, the C++ handle is all that still keeps the table alive.
  ASSERT_TRUE(env.DoString("held = nil"));
  std::thread([&] { held.reset(); }).join();
  // The other thread's drop is still pending here, so even a full collection must leave the table
  // alone. Tick then gives up the reference, and the second collection can run __gc.
  env.FullGc();
  EXPECT_EQ(env.GetGlobal<bool>("collected"), false);
  env.Tick();
  env.FullGc();
  EXPECT_EQ(env.GetGlobal<bool>("collected"), true);
}

}  // namespace
