/*
 * Follows failures across the border between Lua and C++ in both directions. A C++ exception
 * thrown in a bound method must reach the script as a Lua error that pcall can catch, and one
 * nobody catches fails only its chunk. A Lua error in a callback is logged at the point where
 * native code called it, and that native code continues. Tracker::alive is checked for zero to
 * show that the failing frames ran their destructors.
 */
#include <gtest/gtest.h>

#include <string>

#include "lua_test_types.h"
#include "support/console_capture.h"

namespace {

using engine::LogType;
using lua_test::Counter;
using lua_test::Tracker;
using testing_support::ConsoleCapture;

// Run under AddressSanitizer (scripts/test-asan.sh): a Lua error that jumped
// over C++ frames would leak the failing call's heap-held text and skip the
// tracker's destructor.
TEST(LuaErrors, NativeExceptionBecomesALuaErrorAfterItsFramesUnwound) {
  auto env = lua_test::MakeEnv();
  Counter counter;
  env->SetGlobal("counter", &counter);
  std::string error;
  const auto results = env->DoString(R"(
    local ok, err = pcall(function() counter:Fail("boom") end)
    return ok, err
  )", "@errors.lua", {}, &error);
  ASSERT_TRUE(results) << error;
  EXPECT_FALSE(results->at(0).AsBool());
  EXPECT_EQ(results->at(1).AsString(),
            "errors.lua:2: Test.Counter.Fail: a heap-held text that must be freed when the call fails: boom");
  EXPECT_EQ(Tracker::alive, 0);
}

TEST(LuaErrors, UncaughtNativeExceptionFailsTheChunkNotTheProcess) {
  auto env = lua_test::MakeEnv();
  Counter counter;
  env->SetGlobal("counter", &counter);
  ConsoleCapture console;
  EXPECT_FALSE(env->DoString("counter:Fail('unhandled')", "main"));
  EXPECT_EQ(console.Count(LogType::Error, "Test.Counter.Fail: a heap-held text"), 1);
  EXPECT_TRUE(console.Contains("stack traceback"));
  EXPECT_EQ(Tracker::alive, 0);
}

TEST(LuaErrors, LuaErrorInsideANativeCallbackIsLoggedAndTheNativeCallGoesOn) {
  auto env = lua_test::MakeEnv();
  Counter counter(7);
  env->SetGlobal("counter", &counter);
  ConsoleCapture console;
  std::string error;
  // The second callback crosses the border twice: the script calls Apply, Apply calls the
  // callback, and the callback calls Fail, which throws. The error stops at the callback, so its
  // return is not reached and Apply still answers the script.
  const auto results = env->DoString(R"(
    local plain = counter:Apply(function() error("callback exploded") end)
    -- nested: the callback calls native code that throws
    local nested = counter:Apply(function(v) counter:Fail("inside the callback") return v end)
    return plain, nested
  )", "chunk", {}, &error);
  ASSERT_TRUE(results) << error;
  // The counter holds 7, so 0 cannot be its value passed through.
  EXPECT_EQ(results->at(0).AsInteger(), 0) << "a failed callback answers the empty value";
  EXPECT_EQ(results->at(1).AsInteger(), 0);
  EXPECT_EQ(console.Count(LogType::Error, "callback exploded"), 1);
  EXPECT_EQ(console.Count(LogType::Error, "Test.Counter.Fail: a heap-held text that must be freed when the call fails: "
                                          "inside the callback"),
            1);
  EXPECT_EQ(Tracker::alive, 0);
  // An error path that left values on the Lua stack would let it grow with each failing callback.
  EXPECT_EQ(lua_gettop(env->state()), 0);
}

TEST(LuaErrors, EachFailingCallbackIsIsolated) {
  auto env = lua_test::MakeEnv();
  ASSERT_TRUE(env->DoString(R"(
    ran = 0
    callbacks = {
      function() ran = ran + 1 end,
      function() error("second fails") end,
      function() ran = ran + 1 end,
    }
  )"));
  ConsoleCapture console;
  auto callbacks = *env->GetGlobal<std::vector<engine::lua::LuaFunction>>("callbacks");
  int succeeded = 0;
  // Call without a result type tells whether the function ran without error, so the sum counts the
  // successes: 1 + 0 + 1.
  for (const auto& callback : callbacks) succeeded += callback.Call() ? 1 : 0;
  EXPECT_EQ(succeeded, 2);
  // The value 2 shows that the third function ran although the second had failed.
  EXPECT_EQ(env->GetGlobal<int>("ran"), 2);
  EXPECT_EQ(console.Count(LogType::Error, "second fails"), 1);
}

}  // namespace
