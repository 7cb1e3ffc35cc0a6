// The pools, events and type helpers as the scripts see them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/event/event_component.h"
#include "core/pool/pool_lua_values.h"
#include "core/pool/reference_loans.h"
#include "core/pool/reference_pool.h"
#include "core/pool/task_base.h"
#include "platform/lua/lua_bind.h"
#include "platform/lua/lua_env.h"
#include "support/engine_fixture.h"

namespace {

using GameEngine::ReferencePool;

class PingArgs : public GameEngine::GameEventArgs {
 public:
  // The scripts below subscribe with the literal 21, so the two have to change together.
  int32_t Id() const override { return 21; }
  void Clear() override {}
};

class ScriptTask : public GameEngine::TaskBase {
 public:
  // Tag and priority are fixed here, and the script assertions expect exactly these values.
  void Setup(int32_t serialId) { Initialize(serialId, "scripted", 4, {}); }
  std::string Description() const override { return "script task"; }
};


// Gives each test a new Lua environment on top of the engine fixture, while classes are registered
// and bound once per process.
class PoolsLuaTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ReferencePool::ClearAll();
    // Pooled classes the scripts touch are bound with their base, so an
    // object handed out as an IReference shows its own members.
    static const bool bound = [] {
      // Part of a static initializer, so it runs only for the first test. The names given here are
      // the ones scripts pass to Acquire.
      NOX_REFERENCE(PingArgs, "Tests.PingArgs");
      NOX_REFERENCE(ScriptTask, "Tests.ScriptTask");
      engine::lua::Bind<PingArgs>("Tests.PingArgs").Base<GameEngine::GameEventArgs>();
      engine::lua::Bind<ScriptTask>("Tests.ScriptTask").Base<GameEngine::TaskBase>();
      return true;
    }();
    (void)bound;
    // A new environment for each test keeps globals such as seen and events from reaching the next
    // one.
    env = std::make_unique<engine::lua::LuaEnv>();
    // Defines expect_error for all scripts. It runs the function under pcall and looks for the
    // text with a plain search, so the dot in "Reference is invalid." is not read as a pattern.
    // The assertion ends the setup if the helper can't be defined.
    ASSERT_TRUE(env->DoString(R"(
      function expect_error(pattern, fn, ...)
        local ok, err = pcall(fn, ...)
        assert(not ok, "expected an error matching '" .. pattern .. "'")
        assert(tostring(err):find(pattern, 1, true), "error '" .. tostring(err) .. "' does not match '" .. pattern .. "'")
      end
    )"));
  }
  void TearDown() override {
    // The environment goes first, while the engine its scripts may refer to is still up; the rest
    // follows in the reverse order of SetUp.
    env.reset();
    ReferencePool::ClearAll();
    EngineTest::TearDown();
  }
  // Runs a script; fails the test with the script's error.
  void Run(const std::string& code) {
    std::string error;
    // A failed script does not stop the test, so checks after it still run and may fail as a
    // result.
    EXPECT_TRUE(env->DoString(code, "test", {}, &error)) << error;
  }
  std::unique_ptr<engine::lua::LuaEnv> env;
};

TEST_F(PoolsLuaTest, ScriptsAcquireAndReleaseByClassNameAndReadTheStatistics) {
  // The acquire makes one object (add 1) and its release leaves it unused. Add of 3 gives 4 unused
  // and an add count of 4, then Remove of 1 leaves 3. The second release is refused and so not
  // counted, and an unknown class name fails with the same message as a null type in native code.
  Run(R"(
    local RP = GameEngine.ReferencePool
    assert(RP.Count == 0)
    local a = RP.Acquire("Tests.PingArgs")
    assert(a.Id == 21)
    RP.Release(a)
    expect_error("Reference is invalid.", RP.Release, a)
    expect_error("Reference type is invalid.", RP.Acquire, "Tests.Nothing")
    RP.Add("Tests.PingArgs", 3)
    RP.Remove("Tests.PingArgs", 1)
    local infos = RP.GetAllReferencePoolInfos()
    assert(#infos == 1 and RP.Count == 1)
    local i = infos[1]
    assert(i.type == "Tests.PingArgs", i.type)
    assert(i.UnusedReferenceCount == 3 and i.UsingReferenceCount == 0)
    assert(i.AcquireReferenceCount == 1 and i.ReleaseReferenceCount == 1)
    assert(i.AddReferenceCount == 4 and i.RemoveReferenceCount == 1)
    RP.RemoveAll("Tests.PingArgs")
    RP.EnableStrictCheck = true
    assert(RP.EnableStrictCheck)
    RP.EnableStrictCheck = false
    RP.ClearAll()
    assert(RP.Count == 0)
  )");
  // The script's only acquired object was also released by it, so nothing may remain on loan.
  EXPECT_EQ(GameEngine::ReferenceLoans::Count(), 0);
}

TEST_F(PoolsLuaTest, ScriptHandlersGetTheSenderAndArgumentsOfQueuedAndImmediateEvents) {
  GameEngine::EventComponent* component = GameEngine::EventComponent::CreateGameEngineObject();
  // Both scripts run in the same environment: the globals events, seen and onPing carry over,
  // while the local RP has to be declared again.
  env->SetGlobal("events", component);
  // Subscribing the same function twice counts once. Fire only queues the event, so seen is still
  // empty when the script ends.
  Run(R"(
    local RP = GameEngine.ReferencePool
    seen = {}
    function onPing(sender, e) seen[#seen + 1] = { sender = sender, id = e.Id } end
    events:Subscribe(21, onPing)
    events:Subscribe(21, onPing)
    assert(events:Count(21) == 1 and events.EventHandlerCount == 1)
    assert(events:Check(21, onPing) and not events:Check(21, print))
    events:Fire(events, RP.Acquire("Tests.PingArgs"))
    assert(events.EventCount == 1 and #seen == 0)
  )");
  // One tick delivers the queued event.
  engine::Engine::Tick(0.02f);
  // While onPing is subscribed, an event with id 21 goes to it and the default handler stays out.
  // After Unsubscribe the default handler gets the event and tries to fire its arguments again;
  // pcall catches the error and sets refused. With the default handler removed as well, an event
  // nobody handles raises no error.
  Run(R"(
    local RP = GameEngine.ReferencePool
    assert(#seen == 1 and seen[1].id == 21 and rawequal(seen[1].sender, events))
    events:FireNow(nil, RP.Acquire("Tests.PingArgs"))
    assert(#seen == 2 and seen[2].sender == nil)
    -- Arguments being handled belong to the pool: firing them again is refused.
    local refused
    events:Subscribe(22, function() end)
    events:SetDefaultHandler(function(_, e) refused = not pcall(events.FireNow, events, nil, e) end)
    events:FireNow(nil, RP.Acquire("Tests.PingArgs"))
    assert(#seen == 3)
    events:Unsubscribe(21, onPing)
    assert(events:Count(21) == 0)
    events:FireNow(nil, RP.Acquire("Tests.PingArgs"))
    assert(refused == true)
    events:SetDefaultHandler(nil)
    events:FireNow(nil, RP.Acquire("Tests.PingArgs"))
    expect_error("Event is invalid.", events.Fire, events, nil, nil)
    expect_error("Event handler is invalid.", events.Subscribe, events, 1, nil)
  )");
  // The script fired its acquired arguments and never released them itself. Firing hands them
  // over, so no loan is left.
  EXPECT_EQ(GameEngine::ReferenceLoans::Count(), 0);
}

TEST_F(PoolsLuaTest, ScriptsCanRunAnEventManagerOfTheirOwn) {
  // The script drives this manager itself: the fired event waits in the queue, and the handler has
  // run only after the explicit Update.
  Run(R"(
    local m = GameEngine.EventManager.New()
    assert(m.Priority == 7)
    local calls = 0
    m:Subscribe(21, function() calls = calls + 1 end)
    m:Fire(nil, GameEngine.ReferencePool.Acquire("Tests.PingArgs"))
    m:Update(0.1, 0.1)
    assert(calls == 1)
    m:Shutdown()
    assert(m.EventHandlerCount == 0)
    assert(GameEngine.EventPoolMode.AllowNoHandler == 1 and GameEngine.EventPoolMode.AllowMultiHandler == 2)
  )");
}

// A script handler's error ends its event and reaches whoever fired or
// updated, as a native handler's does: later handlers are not called.
TEST_F(PoolsLuaTest, AScriptHandlersErrorEndsTheEventAndReachesTheCaller) {
  // FireNow stops at the first handler, so calls holds one entry. Then two events are queued and
  // Update raises on the first: calls grows to 2 and EventCount is 1, which shows that the failing
  // event has left the queue while the other still waits.
  Run(R"(
    local RP = GameEngine.ReferencePool
    local m = GameEngine.EventManager.New()
    local calls = {}
    m:Subscribe(21, function() calls[#calls + 1] = "first"; error("handler boom") end)
    m:Subscribe(21, function() calls[#calls + 1] = "second" end)
    expect_error("handler boom", m.FireNow, m, nil, RP.Acquire("Tests.PingArgs"))
    assert(#calls == 1, #calls)

    m:Fire(nil, RP.Acquire("Tests.PingArgs"))
    m:Fire(nil, RP.Acquire("Tests.PingArgs"))
    expect_error("handler boom", m.Update, m, 0.1, 0.1)
    assert(#calls == 2 and m.EventCount == 1, #calls .. " " .. m.EventCount)
    m:Shutdown()
  )");
}

TEST_F(PoolsLuaTest, TasksAndTheirSnapshotsReadAsTheirProperties) {
  // The C++ side owns the task; the script only gets a pointer to it, so the task must live until
  // the script has run.
  auto task = ReferencePool::Acquire<ScriptTask>();
  task->Setup(9);
  // The cast makes the script see the object through the TaskBase binding.
  env->SetGlobal("task", static_cast<GameEngine::TaskBase*>(task.get()));
  env->SetGlobal("info", GameEngine::TaskInfo("/p", "http://u", 9, "scripted", 4, {}, GameEngine::TaskStatus::Doing,
                                             "script task"));
  env->SetGlobal("none", GameEngine::TaskInfo());
  Run(R"(
    assert(task.SerialId == 9 and task.Tag == "scripted" and task.Priority == 4)
    assert(task.Description == "script task" and task.Done == false)
    task.Done = true
    assert(GameEngine.TaskBase.DefaultPriority == 0)
    assert(info.IsValid and info.SerialId == 9 and info.Status == GameEngine.TaskStatus.Doing)
    assert(info.DownloadPath == "/p" and info.DownloadUri == "http://u" and info.Description == "script task")
    assert(none.IsValid == false)
    assert(GameEngine.StartTaskStatus.HasToWait == 2)
  )");
  // The script's write to Done reached this very object, not a copy.
  EXPECT_TRUE(task->Done());
}

TEST_F(PoolsLuaTest, ScriptsFindTypesAndMakeHelpers) {
  // Types are handed to scripts as their names. An unknown name gives nil from both GetType and
  // CreateHelper instead of an error. The loop searches the whole type list, so the test does not
  // depend on its order.
  Run(R"(
    local A = GameEngine.Utility.Assembly
    assert(A.GetType("GameEngine.EventComponent") == "GameEngine.EventComponent")
    assert(A.GetType("Nothing.Here") == nil)
    assert(A.GetAssemblies()[1] == "Nox")
    local found = false
    for _, name in ipairs(A.GetTypes()) do found = found or name == "GameEngine.EventComponent" end
    assert(found)
    local made = GameEngine.Helper.CreateHelper("GameEngine.EventComponent", nil)
    assert(made ~= nil and made.EventCount == 0)
    assert(GameEngine.Helper.CreateHelper("Nothing.Here", nil) == nil)
  )");
}

}  // namespace
