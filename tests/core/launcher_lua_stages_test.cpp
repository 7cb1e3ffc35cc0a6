// Both Lua environments in turn through the launcher, from real Lua sources
// packed as module files and a script cache archive: the update stage in
// the launcher environment, the game in the game environment with its frame
// hook, and restarts asked for by the game that close and reopen both
// environments without leaking references or touching a closed state.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/crypto/script_cache_archive.h"
#include "core/launch/launcher.h"
#include "launcher_app_fixture.h"
#include "platform/lua/lua_env.h"
#include "resources/config/resource_loader_config.h"
#include "scripting/cache/lua_cache.h"
#include "scripting/cache/lua_module_file.h"
#include "scripting/env/lua_env_util.h"

using engine::LogType;

namespace launcher_test {
namespace {

const std::filesystem::path kSources = std::filesystem::path(NOX_SOURCE_DIR) / "tests/lua/host";

std::string ReadSource(const std::string& rel) {
  std::ifstream in(kSources / rel, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void Write(const std::filesystem::path& path, const engine::Bytes& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

class LauncherLuaStages : public LauncherAppTest {
 protected:
  void SetUp() override {
    LauncherAppTest::SetUp();
    ResourceLoaderConfig::Reset();
    LuaCache::Clear();
    // The update scripts as a module file in the writable folder; the game's
    // group as a script cache archive in the shipped copy, its main module
    // also as a file.
    const std::filesystem::path local = ResourceLoaderConfig::LocalSrcPath();
    const std::filesystem::path shipped = ResourceLoaderConfig::StreamingSrcPath();
    Write(local / "updater/script/main.luac.bytes",
          LuaModuleFile::Make(engine::AsBytes(ReadSource("updater/script/main.lua")), "updater.script.main"));
    Write(local / "nox/main.luac.bytes", LuaModuleFile::Make(engine::AsBytes(ReadSource("nox/main.lua")), "nox.main"));
    engine::Bytes archive;
    ASSERT_TRUE(ScriptCacheArchive::Pack({{"ui.panel", engine::ToBytes(ReadSource("nox/ui/panel.lua"))}}, archive));
    Write(shipped / "nox/config.bytes", archive);
  }
  void TearDown() override {
    LuaEnvUtil::Clear();
    LuaCache::Clear();
    LauncherAppTest::TearDown();
    ResourceLoaderConfig::Reset();
  }

  // Runs frames until the game's main has run in a game environment other
  // than the one `before` belongs to.
  bool RunUntilGameRuns(const engine::lua::LuaTable& before = {}, int frames = 60) {
    for (int i = 0; i < frames; ++i) {
      Frames(1);
      engine::lua::LuaEnv* game = LuaEnvUtil::LuaEnv();
      if (game && !game->IsDisposed() && !before.IsAlive() && game->GetGlobal<int>("gameMains") == 1) return true;
    }
    return false;
  }
  void Start() { Boot({AppConfigArg(R"({"Next":"InitFinished"})")}, 1); }
};

TEST_F(LauncherLuaStages, UpdateStageThenGameRunInTheirOwnEnvironments) {
  Start();
  ASSERT_TRUE(RunUntilGameRuns());
  Launcher* launcher = Launcher::Instance();
  engine::lua::LuaEnv* game = LuaEnvUtil::LuaEnv();
  ASSERT_NE(game, launcher->luaEnv());
  EXPECT_EQ(launcher->luaEnv()->GetGlobal<int>("updaterRuns"), 1);
  EXPECT_EQ(game->GetGlobal<int>("updaterRuns"), std::nullopt);
  EXPECT_EQ(game->GetGlobal<std::string>("panelName"), "panel from the archive");
  EXPECT_EQ(game->GetGlobal<bool>("ENGINE_EDITOR"), false);

  Frames(3, 0.05f);
  auto steps = game->GetGlobal<std::vector<double>>("frameSteps");
  ASSERT_TRUE(steps);
  ASSERT_EQ(steps->size(), 3u) << "one call a frame from the frame after the stage";
  for (double step : *steps) EXPECT_NEAR(step, 0.05, 1e-5) << "the step to the previous frame, not to the stage";

  launcher->DoString("fromLauncher = CommandLine");
  EXPECT_EQ(launcher->scriptEnv().Get<std::string>("fromLauncher"), std::nullopt);
  EXPECT_EQ(game->GetGlobal<std::string>("fromLauncher"), std::nullopt) << "the game's table keeps it";
  EXPECT_EQ(console_.Count(LogType::Error, "stack traceback"), 0);
}

TEST_F(LauncherLuaStages, RestartsFromTheGameReopenBothEnvironmentsWithoutLeaks) {
  Start();
  ASSERT_TRUE(RunUntilGameRuns());
  long references[3] = {};
  size_t objects[3] = {};
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    engine::lua::LuaEnv* game = LuaEnvUtil::LuaEnv();
    engine::lua::LuaEnv* launcherEnv = Launcher::Instance()->luaEnv();
    engine::lua::LuaTable oldGlobals = game->Global();
    ASSERT_TRUE(game->DoString("restartAfter = #frameSteps + 2"));
    ASSERT_TRUE(RunUntilGameRuns(oldGlobals));
    EXPECT_NE(LuaEnvUtil::LuaEnv(), nullptr);
    EXPECT_FALSE(oldGlobals.IsAlive()) << "the game environment of the last round was closed";
    EXPECT_NE(Launcher::Instance()->luaEnv(), launcherEnv);
    Frames(30);
    references[round] = engine::lua::LuaRef::LiveCount();
    objects[round] = engine::LiveObjectCount();
  }
  // The first restart may drop what only the first start made (the splash);
  // from then on every round ends where the one before it did.
  EXPECT_LE(references[1], references[0]);
  EXPECT_EQ(references[2], references[1]);
  EXPECT_LE(objects[1], objects[0]);
  EXPECT_EQ(objects[2], objects[1]);
  EXPECT_EQ(console_.Count(LogType::Warning, "after its environment was closed"), 0);
  EXPECT_EQ(console_.Count(LogType::Error, "stack traceback"), 0);
}

TEST_F(LauncherLuaStages, AMissingGameModuleEndsTheStageWithTheHookUnbound) {
  std::filesystem::remove(std::filesystem::path(ResourceLoaderConfig::LocalSrcPath()) / "nox/main.luac.bytes");
  Start();
  Frames(20);
  ASSERT_NE(LuaEnvUtil::LuaEnv(), nullptr);
  EXPECT_EQ(LuaEnvUtil::LuaEnv()->GetGlobal<int>("gameMains"), std::nullopt);
  EXPECT_EQ(console_.Count(LogType::Error, "module 'nox.main' not found"), 1);
  EXPECT_EQ(Launcher::Instance()->luaEnv()->GetGlobal<int>("updaterRuns"), 1) << "the launcher lives on";
}

}  // namespace
}  // namespace launcher_test
