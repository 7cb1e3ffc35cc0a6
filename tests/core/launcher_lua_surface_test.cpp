/*
 * Drives the Lua side of timers, game identity, launch text and lifecycle events by running chunks
 * of script in a fresh LuaEnv. Checks sit partly in the chunks as Lua asserts, which Run turns
 * into test failures, and partly in C++ where engine ticks or native statics matter. Values that
 * one chunk leaves for a later chunk or for GetGlobal are Lua globals. The timer tests schedule
 * first, then tick, then check, because the callbacks are expected from the ticks.
 */
#include <gtest/gtest.h>

#include <any>
#include <memory>

#include "core/config/env_helper.h"
#include "core/config/game_config_info.h"
#include "core/launch/launcher.h"
#include "core/lifecycle/lifecycle_manager_events.h"
#include "core/timer/timer.h"
#include "platform/engine/engine.h"
#include "platform/lua/lua_env.h"
#include "platform/object/scene_object.h"
#include "support/console_capture.h"
#include "support/engine_fixture.h"

using engine::LogType;
using engine::lua::LuaEnv;

namespace {

class LuaSurfaceTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    env = std::make_unique<LuaEnv>();
  }
  void TearDown() override {
    // The environment closes while the engine fixture is still up. The statics below outlive a
    // test, so a launch text or game id left by one script would change what the next one reads.
    env.reset();
    Kesh::Engine::Diagnostics::LifecycleManagerEvents::ResetForTests();
    EnvHelper::GameID = 0;
    Launcher::CommandLine.clear();
    GameConfigInfo::Destroy();
    EngineTest::TearDown();
  }
  void Run(const char* code) {
    std::string error;
    // A fatal assertion in a helper returns from the helper alone, so the test body goes on after
    // a failed chunk. The Lua message is streamed out to show which assert broke.
    ASSERT_TRUE(env->DoString(code, "test", {}, &error)) << error;
  }
  std::unique_ptr<LuaEnv> env;
};

TEST_F(LuaSurfaceTest, TimersScheduleCancelAndPassTheirArgument) {
  Run(R"(
    runs, seen = 0, nil
    Timer.DelayDo(0, function() runs = runs + 1 end)
    Timer.DelayDoWithArg(0, "payload", function(arg) seen = arg end)
    repeating = Timer.RepeatDo(0, 0, -1, function() runs = runs + 10 end)
    assert(repeating.Alive and repeating.Id == 3)
    -- No function: the timer's warning, and no handle.
    assert(Timer.DelayDo(0, nil) == nil)
    assert(Timer.RepeatDoSafeWithArg(nil, 0, 1, 2, "x", nil) == nil)
  )");
  // The 21 expected afterwards is one run of the one-shot timer (+1) and two of the repeating one
  // (+10 each), so three ticks give the repeating timer two runs.
  for (int i = 0; i < 3; ++i) engine::Engine::Tick(0.1f);
  Run(R"(
    assert(seen == "payload", tostring(seen))
    assert(runs == 21, runs)
    repeating:Cancel()
    assert(not repeating.Alive)
  )");
  // More ticks than the first round had: without the cancel, runs would climb past 21.
  for (int i = 0; i < 4; ++i) engine::Engine::Tick(0.1f);
  EXPECT_EQ(env->GetGlobal<int>("runs"), 21);
}

// Closing the environment (a restart) cancels the timers of its callbacks,
// global and safe, one-shot and repeating: nothing runs and nothing warns.
TEST_F(LuaSurfaceTest, ClosingAnEnvironmentCancelsItsTimers) {
  engine::SceneObject* fish = engine::SceneObject::Create("fish");
  env->SetGlobal("fish", fish);
  Run(R"(
    Timer.DelayDo(0.5, function() error('must not run') end)
    Timer.RepeatDo(0, 0.1, -1, function() error('must not run') end)
    Timer.RepeatDoSafe(fish, 0, 0.1, -1, function() error('must not run') end)
    handle = Timer.DelayDoSafe(fish, 0.3, function() error('must not run') end)
  )");
  Timer::DelayDo(0.2f, [](const std::any&) {});  // native: not tied to the environment
  env->Dispose();
  testing_support::ConsoleCapture console;
  // Ten ticks of 0.1 s make 1 s, past the longest delay of 0.5 s, so a surviving callback would
  // have raised its error by now. The native 0.2 s timer also runs out in that time, which lets
  // both event lists be expected empty.
  for (int i = 0; i < 10; ++i) engine::Engine::Tick(0.1f);
  EXPECT_EQ(console.Count(LogType::Error), 0);
  EXPECT_EQ(console.Count(LogType::Warning), 0);
  EXPECT_TRUE(fish->GetComponent<Timer>()->eventList().empty());
  EXPECT_TRUE(Timer::mainObject()->GetComponent<Timer>()->eventList().empty());
}

TEST_F(LuaSurfaceTest, GameIdentityAndTheLaunchText) {
  Launcher::CommandLine = R"({"GameID":12})";
  // GetGameId falls back to 46 while the GameID field still holds 0, so the two must not be mixed
  // up. The assignments made in the chunk reach the C++ statics, as the checks after it confirm.
  Run(R"(
    assert(EnvHelper.GetGameId() == 46, "an unset id reads as 46")
    EnvHelper.init(12)
    assert(EnvHelper.GameID == 0, "init leaves the id alone while there is a launch text")
    EnvHelper.SetGameId(12)
    assert(EnvHelper.GetGameId() == 12)
    assert(EnvHelper.GetGameName() == "None")
    assert(GameConfigInfo.Instance:GetDefaultID() == 0)
    assert(#GameConfigInfo.Instance:GetResNumByGameId(12) == 0)
    assert(Launcher.CommandLine == '{"GameID":12}')
    Launcher.CommandLine = ""
    assert(Launcher.Instance == nil)
    assert(Nox.ResourcesIni.MANIFEST_META_ASSET_SUFFIX == ".manifest.mate")
  )");
  EXPECT_EQ(Launcher::CommandLine, "");
  EXPECT_EQ(EnvHelper::GameID, 12);
}

TEST_F(LuaSurfaceTest, LowFramerateListenersAreKeyedByTheirFunction) {
  // Adding the same function again gives the same key, so one trigger makes one call and one
  // removal is enough. The update event likewise counts a repeated Add of one function once.
  Run(R"(
    calls = 0
    local function listener() calls = calls + 1 end
    key = Kesh.Engine.Diagnostics.LifecycleManagerEvents.AddLowFramerateEventListener(listener)
    assert(key == tostring(listener), key)
    assert(Kesh.Engine.Diagnostics.LifecycleManagerEvents.AddLowFramerateEventListener(listener) == key)
    Kesh.Engine.Diagnostics.LifecycleManagerEvents.TriggerLowFramerateEvent()
    assert(calls == 1, "one entry per key")
    Kesh.Engine.Diagnostics.LifecycleManagerEvents.RemoveLowFramerateEventListener(key)
    Kesh.Engine.Diagnostics.LifecycleManagerEvents.TriggerLowFramerateEvent()
    assert(calls == 1)

    updates = 0
    local function onUpdate() updates = updates + 1 end
    Kesh.Engine.Diagnostics.LifecycleManagerEvents.LifecycleUpdatedEvent:Add(onUpdate)
    Kesh.Engine.Diagnostics.LifecycleManagerEvents.LifecycleUpdatedEvent:Add(onUpdate)
    Kesh.Engine.Diagnostics.LifecycleManagerEvents.TriggerLifecycleUpdateEvent()
    assert(updates == 1, "subscribed once")
  )");
}

}  // namespace
