/*
 * Tests the binding between C++ objects and Lua through the Counter type, using script files as
 * well as inline chunks. MakeEnv supplies the environment, SetGlobal hands native objects to it,
 * and the C++ side then checks what the script changed. The later tests cover lifetimes: which
 * side owns an object, what is left when the native side destroys it, and what happens when a
 * script closes the environment it runs in.
 */
#include <gtest/gtest.h>

#include <memory>

#include "lua_test_types.h"
#include "platform/object/object.h"
#include "support/console_capture.h"

namespace {

using lua_test::Counter;
using lua_test::MakeEnv;
using lua_test::RunScript;

TEST(LuaBind, StaticsOverloadsDefaultsOutValuesAndEnums) {
  auto env = MakeEnv();
  EXPECT_EQ(RunScript(*env, "statics.lua"), "");
  // s_motto is static and outlives the environment, so it is given a known value for whichever
  // test runs next.
  Counter::s_motto = "count";
}

TEST(LuaBind, InstancesPropertiesMethodsAndUserValues) {
  auto env = MakeEnv();
  // Declared after env and so destroyed before it: the environment closes while its global still
  // refers to an object that is gone.
  Counter counter(5);
  env->SetGlobal("counter", &counter);
  EXPECT_EQ(RunScript(*env, "instances.lua"), "");
  EXPECT_EQ(counter.value(), 10);
  EXPECT_EQ(counter.color, lua_test::Color::Blue);
  EXPECT_EQ(counter.label, "main");
}

TEST(LuaBind, EventsAddAndRemoveScriptFunctionsByIdentity) {
  auto env = MakeEnv();
  Counter counter;
  int native_calls = 0;
  counter.OnChanged.Add([&](int) { ++native_calls; });
  env->SetGlobal("counter", &counter);
  EXPECT_EQ(RunScript(*env, "events.lua"), "");
  // The native listener shares the event with the script's own, so adding and removing script
  // functions must leave it attached.
  EXPECT_EQ(native_calls, 2);
  // OnMessage is static. Clearing it keeps listeners tied to this environment from outliving it.
  Counter::OnMessage.Clear();
}

TEST(LuaBind, FailingListenerIsLoggedAndTheOthersStillRun) {
  auto env = MakeEnv();
  Counter counter;
  env->SetGlobal("counter", &counter);
  testing_support::ConsoleCapture console;
  ASSERT_TRUE(env->DoString(R"(
    calls = 0
    counter.OnChanged:Add(function() error("listener broke") end)
    counter.OnChanged:Add(function() calls = calls + 1 end)
  )"));
  // The change raises OnChanged. The first listener throws, so calls reaches 1 only if the second
  // one still runs.
  counter.set_value(3);
  EXPECT_EQ(env->GetGlobal<int>("calls"), 1);
  EXPECT_EQ(console.Count(engine::LogType::Error, "listener broke"), 1);
  EXPECT_TRUE(console.Contains("stack traceback"));
}

TEST(LuaBind, DestroyedObjectKeepsItsUserdataAndFailsMemberAccessCleanly) {
  auto env = MakeEnv();
  auto victim = std::make_unique<Counter>(2);
  env->SetGlobal("victim", victim.get());
  // The weak table observes the userdata without keeping it alive, so weak[1] turns nil exactly
  // when the userdata has been collected.
  ASSERT_TRUE(env->DoString(R"(
    native.setuservalue(victim, {tag = "kept"})
    weak = setmetatable({victim}, {__mode = "v"})
  )"));
  // Only the native object goes here. The script's global still holds the userdata, which from now
  // on refers to nothing.
  victim.reset();
  std::string error;
  EXPECT_TRUE(env->DoString(R"(
    assert(not native.isalive(victim))
    assert(weak[1] == victim)
    expect_error("Test.Counter.Value: the Test.Counter object has been destroyed", function() return victim.Value end)
    expect_error("Test.Counter.Value: the Test.Counter object has been destroyed", function() victim.Value = 1 end)
    expect_error("Test.Counter.Add: the Test.Counter object has been destroyed", victim.Add, victim)
    expect_error("Test.Counter.OnChanged: the Test.Counter object has been destroyed", function() return victim.OnChanged end)
    assert(Test.Counter.IsNull(victim), "a destroyed object reaches native code as null")
    assert(tostring(victim) == "Test.Counter: destroyed")
    assert(victim.tag == "kept")
    victim = nil
  )", "destroyed", {}, &error)) << error;

  // Pinned by its user value until a tick sees the object gone.
  env->FullGc();
  EXPECT_EQ(env->DoString("return weak[1] ~= nil")->at(0).AsBool(), true);
  env->Tick();
  // The tick only lets go of the pin. A further collection is needed before the weak entry is
  // cleared.
  env->FullGc();
  EXPECT_EQ(env->DoString("return weak[1] ~= nil")->at(0).AsBool(), false);
}

TEST(LuaBind, ConstructedObjectsAreOwnedByTheirUserdata) {
  // Counts are taken relative to this value, since other objects may be alive in the process.
  const std::size_t before = engine::LiveObjectCount();
  auto env = MakeEnv();
  ASSERT_TRUE(env->DoString("kept = Test.Counter.New(1); Test.Counter.New(2)"));
  EXPECT_EQ(engine::LiveObjectCount(), before + 3);  // the env itself, kept and the dropped one
  env->FullGc();
  // New(2) was not stored anywhere, so collecting its userdata destroys the object, while kept
  // survives as a global.
  EXPECT_EQ(engine::LiveObjectCount(), before + 2);
  env->Dispose();
  // Closing the state destroys kept as well. The one left is the LuaEnv object, which lives until
  // env goes out of scope.
  EXPECT_EQ(engine::LiveObjectCount(), before + 1);
}

TEST(LuaBind, SameObjectIsTheSameUserdataAcrossPushesButNotAcrossEnvironments) {
  auto first = MakeEnv();
  auto second = MakeEnv();
  Counter counter;
  first->SetGlobal("a", &counter);
  first->SetGlobal("b", &counter);
  // rawequal bypasses any __eq metamethod, so this proves one shared userdata and not just two
  // that compare equal.
  EXPECT_TRUE(first->DoString("return rawequal(a, b)")->at(0).AsBool());
  second->SetGlobal("a", &counter);
  EXPECT_EQ(second->DoString("return a.Value")->at(0).AsInteger(), 0);
}

TEST(LuaBind, DisposingFromInsideAScriptCallClosesOnceTheCallIsBack) {
  auto env = MakeEnv();
  env->SetGlobal("env", static_cast<engine::Object*>(env.get()));
  std::string error;
  // Closing the state at once would destroy the stack this chunk is running on, so the chunk must
  // finish and its results must reach C++ first.
  const auto results = env->DoString(R"(
    Test.Counter.DisposeEnv(env)
    local after = "still running"
    return after
  )", "restart", {}, &error);
  ASSERT_TRUE(results) << error;
  EXPECT_EQ(results->at(0).AsString(), "still running");
  EXPECT_TRUE(env->IsDisposed());

  auto second = MakeEnv();
  second->SetGlobal("env", static_cast<engine::Object*>(second.get()));
  // The same case entered through a function held by C++ instead of DoString.
  ASSERT_TRUE(second->DoString("function OnLuaUpdate() Test.Counter.DisposeEnv(env) return 1 end"));
  const auto update = *second->GetGlobal<engine::lua::LuaFunction>("OnLuaUpdate");
  testing_support::ConsoleCapture console;
  EXPECT_EQ(update.Call<int>(), 1);
  EXPECT_TRUE(second->IsDisposed());
  // The handle outlives the state it came from. Calling it answers nullopt with a warning instead
  // of reaching into the closed state.
  EXPECT_EQ(update.Call<int>(), std::nullopt);
  EXPECT_EQ(console.Count(engine::LogType::Warning, "environment was closed"), 1);
}

}  // namespace
