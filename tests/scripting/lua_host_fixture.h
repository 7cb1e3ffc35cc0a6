// App folders for the Lua host: a writable source folder and a shipped copy
// under a throw-away folder, filled with module files and script cache
// archives made by the library's own writers from Lua sources. Every test
// starts with no game environment, an empty script cache and the game-side
// facade on its bundle-mode strategy.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/config/game_config_info.h"
#include "core/crypto/script_cache_archive.h"
#include "platform/app/app_paths.h"
#include "platform/app/app_platform.h"
#include "platform/engine/engine.h"
#include "resources/config/resource_loader_config.h"
#include "resources/loader/resource_loader.h"
#include "resources/loader/resource_loader_lite.h"
#include "scripting/cache/lua_cache.h"
#include "scripting/cache/lua_module_file.h"
#include "scripting/env/lua_env_util.h"
#include "support/console_capture.h"
#include "support/temp_dir.h"

namespace lua_host_test {

class LuaHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    std::filesystem::create_directories(dir_ / "app" / "builtin");
    ASSERT_TRUE(engine::AppPaths::Configure(dir_ / "app", dir_ / "data"));
    engine::AppPlatform::SetPlatform(engine::RuntimePlatform::AndroidPlayer);
    ResourceLoaderConfig::Reset();
    LuaCache::Clear();
    ResourceLoader::Init();
    console_.Clear();
  }
  void TearDown() override {
    engine::Engine::Reset();
    LuaEnvUtil::Clear();
    ResourceLoader_Lite::Destory();
    ResourceLoader::Destory();
    LuaCache::Clear();
    // The game list (read for the catalogue's folder) is an engine object:
    // it must not outlive the object table at exit.
    GameConfigInfo::Destroy();
    ResourceLoaderConfig::Reset();
    engine::AppPlatform::SetPlatform(engine::RuntimePlatform::AndroidPlayer);
    engine::AppPaths::Reset();
  }

  static std::filesystem::path Local() { return ResourceLoaderConfig::LocalSrcPath(); }
  static std::filesystem::path Shipped() { return ResourceLoaderConfig::StreamingSrcPath(); }

  // A Lua source of tests/lua/host.
  static std::string Source(const std::string& rel) {
    std::ifstream in(std::filesystem::path(NOX_SOURCE_DIR) / "tests/lua/host" / rel, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static void WriteBytes(const std::filesystem::path& path, engine::ByteView bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
  }
  // The module file of `module` below `folder`.
  static void WriteModule(const std::filesystem::path& folder, const std::string& module, const std::string& lua) {
    WriteBytes(folder / (LuaModuleFile::RelativePath(module) + std::string(LuaModuleFile::kEnding)),
               LuaModuleFile::Make(engine::AsBytes(lua), module));
  }
  // The archive of `group` below `folder`: records named after the group and its dot.
  static void WriteArchive(const std::filesystem::path& folder, const std::string& group,
                           const std::vector<ScriptRecord>& records) {
    engine::Bytes file;
    ASSERT_TRUE(ScriptCacheArchive::Pack(records, file));
    WriteBytes(folder / group / "config.bytes", file);
  }
  // The archive of a group folder of tests/lua/host.
  static void PackGroup(const std::filesystem::path& folder, const std::string& group) {
    const auto records = ScriptCacheArchive::FromFolder(std::filesystem::path(NOX_SOURCE_DIR) / "tests/lua/host" / group);
    ASSERT_TRUE(records && !records->empty()) << group;
    WriteArchive(folder, group, *records);
  }
  static ScriptRecord Record(const std::string& name, const std::string& lua) { return {name, engine::ToBytes(lua)}; }

  // The result of `code` run in the game environment's script environment.
  static std::string Eval(const std::string& code) {
    auto results = LuaEnvUtil::LuaEnv()->DoString(code, "eval", LuaEnvUtil::ScriptEnv());
    if (!results || results->empty()) return "<none>";
    return (*results)[0].type() == engine::lua::LuaValue::Type::String ? (*results)[0].AsString() : "<not text>";
  }

  testing_support::TempDir dir_;
  testing_support::ConsoleCapture console_;
};

}  // namespace lua_host_test
