// The game environment: its script environment table, the collector ticks
// of the hub and of LuaEnvBehaviour, the command relay, chunks of text and
// enciphered bytes, the stack trace and the reload relay.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/crypto/encrypt_config.h"
#include "lua_host_fixture.h"
#include "platform/engine/time.h"
#include "platform/lua/lua_bind.h"
#include "platform/object/scene_object.h"
#include "scripting/env/lua_env_behaviour.h"
#include "scripting/env/lua_file_watcher.h"

using engine::LogType;

namespace lua_host_test {
namespace {

// Opens a fresh script environment for each test on top of the common host fixture.
class GameEnv : public LuaHostTest {
 protected:
  void SetUp() override {
    LuaHostTest::SetUp();
    LuaEnvUtil::Init();
  }
  // Moves game time past every stamp an earlier test may have left, to a
  // whole second so that steps of 1/8 s add up exactly.
  static void PastEveryStamp() {
    // The last stamps are static and outlive a test. With a latest stamp of 3.3 the step is 4 + 1
    // = 5 s, so that stamp ends up more than 1 s in the past, beyond the half second of the hub. A
    // stamp on a whole second may end exactly 1 s back, which the first small step of a test then
    // exceeds.
    engine::Engine::Tick(std::ceil(std::max(LuaEnvUtil::LastGCTime(), LuaEnvBehaviour::lastGCTime)) + 1.0f);
  }
};

TEST_F(GameEnv, ScriptTableFallsThroughToTheGlobalsAndKeepsItsOwnNames) {
  EXPECT_EQ(LuaEnvUtil::Global().Get<bool>("ENGINE_EDITOR"), false);
  EXPECT_EQ(LuaEnvUtil::ScriptEnv().Get<bool>("ENGINE_EDITOR"), false) << "through __index";
  // The read of ENGINE_EDITOR falls through to the globals, but the assignment lands in the script
  // table itself. The two checks below show that scripts cannot fill the global table by accident.
  ASSERT_TRUE(LuaEnvUtil::DoString("assigned = 42; return ENGINE_EDITOR"));
  EXPECT_EQ(LuaEnvUtil::ScriptEnv().Get<int>("assigned"), 42);
  EXPECT_EQ(LuaEnvUtil::Global().Get<int>("assigned"), std::nullopt);
  // Nothing is checked after this call: the point is that a null environment is accepted.
  LuaEnvUtil::InitMacro(nullptr);
}

TEST_F(GameEnv, EncipheredBytesRunWithTheirPurposeWordAndPlainBytesAsTheyAre) {
  const engine::Bytes sealed = EncryptConfig::Encrypt(engine::AsBytes("sealed = 'opened'"), "debug");
  // The last argument is the word the bytes were sealed with. Given the same word, DoString
  // deciphers them before compiling.
  ASSERT_TRUE(LuaEnvUtil::DoString(sealed, "sealed", "debug"));
  EXPECT_EQ(LuaEnvUtil::ScriptEnv().Get<std::string>("sealed"), "opened");
  std::string error;
  // Without that word the enciphered bytes go to the compiler as they are. It rejects them, and
  // the reason comes back through the error argument.
  EXPECT_FALSE(LuaEnvUtil::DoString(sealed, "sealed", "", &error)) << "enciphered bytes are no chunk";
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(LuaEnvUtil::DoString(engine::AsBytes("plain = true"), "plain", ""));
  EXPECT_EQ(LuaEnvUtil::ScriptEnv().Get<bool>("plain"), true);
}

// The same failure takes two routes. Called from a script, DoString raises a Lua error that pcall
// can catch; called from native code, it returns false and logs.
TEST_F(GameEnv, ChunkErrorsReachTheScriptThatCalledDoString) {
  ASSERT_TRUE(LuaEnvUtil::DoString(R"lua(
    ok, message = pcall(LuaEnvUtil.DoString, "error('inner failure')", "inner")
    okEmpty = pcall(LuaEnvUtil.DoString, "")
  )lua"));
  EXPECT_EQ(LuaEnvUtil::ScriptEnv().Get<bool>("ok"), false);
  EXPECT_NE(LuaEnvUtil::ScriptEnv().Get<std::string>("message").value_or("").find("inner failure"), std::string::npos);
  EXPECT_EQ(LuaEnvUtil::ScriptEnv().Get<bool>("okEmpty"), true);
  // Drops anything the script calls above may have logged, so the count covers the native call
  // alone.
  console_.Clear();
  EXPECT_FALSE(LuaEnvUtil::DoString("error('native caller')"));
  EXPECT_EQ(console_.Count(LogType::Error, "native caller"), 1) << "native callers get the logged traceback";
}

TEST_F(GameEnv, NothingRunsWithoutAnEnvironment) {
  LuaEnvUtil::Clear();
  EXPECT_EQ(LuaEnvUtil::LuaEnv(), nullptr);
  EXPECT_TRUE(LuaEnvUtil::Global().IsNull());
  // The result is true although no chunk ran, so true only means that no chunk failed. Callers
  // that need to know must look at LuaEnv first.
  EXPECT_TRUE(LuaEnvUtil::DoString("x = 1"));
  EXPECT_EQ(LuaEnvUtil::GetLuaStack(), "");
  // Of the four calls above exactly one logs this error; the others return their null or empty
  // value quietly.
  EXPECT_EQ(console_.Count(LogType::Error,
                           "[LuaEneUtil] NullPointerException:LuaEnv disposed,Attempt to access a null value"),
            1);
}

TEST_F(GameEnv, CommandsReachEveryHandlerInOrderUntilTheNextInit) {
  std::vector<std::string> calls;
  LuaEnvUtil::RegisterCmd([&](const std::string& c) { calls.push_back("a:" + c); });
  // The script handler is registered between the two native ones, so a relay that treated the
  // kinds apart or stopped early would lose one of the three.
  ASSERT_TRUE(LuaEnvUtil::DoString("LuaEnvUtil.RegisterCmd(function(c) lastCmd = c end)"));
  LuaEnvUtil::RegisterCmd([&](const std::string& c) { calls.push_back("b:" + c); });
  LuaEnvUtil::CallCmd("die,7");
  EXPECT_EQ(calls, (std::vector<std::string>{"a:die,7", "b:die,7"}));
  EXPECT_EQ(LuaEnvUtil::ScriptEnv().Get<std::string>("lastCmd"), "die,7");
  // Init starts a new environment and drops every handler, native ones included. A script handler
  // kept past this point would refer to a closed environment.
  LuaEnvUtil::Init();
  calls.clear();
  LuaEnvUtil::CallCmd("die,8");
  EXPECT_TRUE(calls.empty());
}

TEST_F(GameEnv, StackTraceLeavesTheStackAsFound) {
  lua_State* L = LuaEnvUtil::LuaEnv()->state();
  // A value already on the stack makes a stray push or pop by GetLuaStack visible in the height
  // compared below.
  lua_pushinteger(L, 5);
  const int top = lua_gettop(L);
  const std::string trace = LuaEnvUtil::GetLuaStack();
  EXPECT_NE(trace.find("stack traceback"), std::string::npos) << trace;
  EXPECT_EQ(lua_gettop(L), top);
  // Takes the test's own value off again, so the next call starts from a level stack.
  lua_settop(L, top - 1);
  ASSERT_TRUE(LuaEnvUtil::DoString("fromScript = LuaEnvUtil.GetLuaStack()"));
  EXPECT_NE(LuaEnvUtil::ScriptEnv().Get<std::string>("fromScript").value_or("").find("chunk"), std::string::npos);
}

TEST_F(GameEnv, HubTickComesOnlyAfterMoreThanHalfASecond) {
  PastEveryStamp();
  LuaEnvUtil::Update();
  const float start = LuaEnvUtil::LastGCTime();
  ASSERT_EQ(start, engine::Time::time());
  // 0.25 is exact in binary, so two steps from a whole second give exactly 0.5 with no rounding.
  // Only that makes the strict comparison testable; the further 0.01 then tips it over.
  engine::Engine::Tick(0.25f);
  LuaEnvUtil::Update();
  engine::Engine::Tick(0.25f);
  LuaEnvUtil::Update();
  EXPECT_EQ(LuaEnvUtil::LastGCTime(), start) << "exactly 0.5 s later is not more than 0.5 s";
  engine::Engine::Tick(0.01f);
  LuaEnvUtil::Update();
  EXPECT_EQ(LuaEnvUtil::LastGCTime(), engine::Time::time());

  // With a time scale of 0 the 100 ticks below pass 10 s of real time but no game time, so the
  // hub's interval never elapses.
  engine::Time::set_timeScale(0.0f);
  const float frozen = LuaEnvUtil::LastGCTime();
  for (int i = 0; i < 100; ++i) {
    engine::Engine::Tick(0.1f);
    LuaEnvUtil::Update();
  }
  EXPECT_EQ(LuaEnvUtil::LastGCTime(), frozen) << "no tick while game time stands still";
  // The scale is global state, and the checks below need game time to move again.
  engine::Time::set_timeScale(1.0f);

  LuaEnvUtil::Clear();
  engine::Engine::Tick(1.0f);
  LuaEnvUtil::Update();
  EXPECT_EQ(LuaEnvUtil::LastGCTime(), engine::Time::time()) << "the stamp moves on without an environment";
}

TEST_F(GameEnv, EnvBehavioursTogetherTickOnceASecond) {
  PastEveryStamp();
  // Both components compare against one static stamp, so whichever updates first in a due frame
  // takes the tick and the other finds the stamp fresh.
  engine::SceneObject* a = engine::SceneObject::Create("a");
  a->AddComponent<LuaEnvBehaviour>();
  engine::SceneObject::Create("b")->AddComponent<LuaEnvBehaviour>();
  engine::Engine::Tick(0.125f);
  const float first = LuaEnvBehaviour::lastGCTime;
  EXPECT_EQ(first, engine::Time::time());
  std::vector<float> ticks;
  for (int i = 0; i < 24; ++i) {
    engine::Engine::Tick(0.125f);
    // A changed stamp is how a tick is noticed. It is compared with the last one recorded, or with
    // first while the list is still empty.
    if (LuaEnvBehaviour::lastGCTime != (ticks.empty() ? first : ticks.back())) ticks.push_back(LuaEnvBehaviour::lastGCTime);
  }
  // Eight steps after a tick make exactly 1 s, which is not enough, so the ninth fires. The ticks
  // fall on steps 9 and 18, and the next would be step 27, beyond the 24 run here.
  ASSERT_EQ(ticks.size(), 2u) << "3 s in steps of 1/8 s with two components: a tick each 1.125 s";
  EXPECT_EQ(ticks[0] - first, 1.125f) << "exactly 1 s later is not more than 1 s";
  EXPECT_EQ(ticks[1] - ticks[0], 1.125f);
  (void)a;
}

TEST_F(GameEnv, ChangedFileReloadsItsModuleThroughHotfix) {
  // The reload function is a global of the environment, not of the script table.
  ASSERT_TRUE(LuaEnvUtil::LuaEnv()->DoString("function hotfix(name) reloaded = name end"));
  LuaFileWatcher::CreateLuaFileWatcher(LuaEnvUtil::LuaEnv());
  // The module name is what follows the Res folder, without .lua.txt and with slashes turned into
  // dots. Backslashes behind the folder are kept, as the last case shows.
  const struct {
    const char* path;
    const char* module;
  } cases[] = {{"/p/Assets/Res/nox/main.lua.txt", "nox.main"},
               {"/p/Assets/Res/nox/ui/panel.lua.txt", "nox.ui.panel"},
               {"C:\\p\\Assets\\Res\\nox\\ui.lua.txt", "nox\\ui"}};
  for (const auto& c : cases) {
    LuaFileWatcher::LuaAlterFileOnChanged(nullptr, c.path);
    EXPECT_EQ(LuaEnvUtil::Global().Get<std::string>("reloaded"), c.module) << c.path;
  }
  // A known marker shows that the path outside any resource folder leaves the reload function
  // uncalled, not merely called with an odd name.
  LuaEnvUtil::Global().Set("reloaded", "none");
  LuaFileWatcher::LuaAlterFileOnChanged(nullptr, "/elsewhere/main.lua.txt");
  EXPECT_EQ(LuaEnvUtil::Global().Get<std::string>("reloaded"), "none");
  EXPECT_EQ(console_.Count(LogType::Warning, "is not below a resource folder"), 1);
  LuaEnvUtil::Clear();
  EXPECT_TRUE(LuaFileWatcher::ReloadFunction.IsNull()) << "released with its environment";
  // A valid path after Clear has no function left to call. The test passes if this returns without
  // touching the closed environment.
  LuaFileWatcher::LuaAlterFileOnChanged(nullptr, "/p/Assets/Res/nox/main.lua.txt");
}

TEST_F(GameEnv, InitOverAnOpenEnvironmentClosesItAndClearReleasesWhatWasTiedToIt) {
  engine::lua::LuaEnv* first = LuaEnvUtil::LuaEnv();
  // This copy outlives the environment it came from, so IsAlive has to recognise the closed
  // environment instead of following a dead reference.
  engine::lua::LuaTable kept = LuaEnvUtil::ScriptEnv();
  LuaEnvUtil::Init();
  EXPECT_NE(LuaEnvUtil::LuaEnv(), first);
  EXPECT_FALSE(kept.IsAlive()) << "the first environment was closed";
  LuaEnvUtil::Clear();
  // Both counts are taken with no environment open. The references in kept exist before and after
  // alike, so only leftovers of the rounds can change the numbers.
  const long before = engine::lua::LuaRef::LiveCount();
  const size_t objects = engine::LiveObjectCount();
  // Each round ties a script function to the relay. If Clear missed it, the count would grow by at
  // least one per round.
  for (int round = 0; round < 3; ++round) {
    LuaEnvUtil::Init();
    ASSERT_TRUE(LuaEnvUtil::DoString("LuaEnvUtil.RegisterCmd(function() end)"));
    LuaEnvUtil::Clear();
  }
  EXPECT_EQ(engine::lua::LuaRef::LiveCount(), before);
  EXPECT_EQ(engine::LiveObjectCount(), objects);
  EXPECT_TRUE(LuaEnvUtil::ScriptEnv().IsNull());
}

}  // namespace
}  // namespace lua_host_test
