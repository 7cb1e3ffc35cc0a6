// The scripts' view of the game environment, the script cache and the
// module loaders of both facades.
#include <optional>
#include <stdexcept>

#include "platform/lua/lua_bind.h"
#include "resources/loader/resource_loader.h"
#include "resources/loader/resource_loader_lite.h"
#include "scripting/cache/lua_cache.h"
#include "scripting/env/lua_env_behaviour.h"
#include "scripting/env/lua_env_util.h"
#include "scripting/env/lua_file_watcher.h"
#include "scripting/scripting_bindings.h"

// Registers the component type and then the static classes. The lambdas give each entry one exact
// signature, which overloaded functions such as RegisterCmd and DoString need.
void BindEnvClasses() {
  using engine::lua::Bind;
  using engine::lua::Defaults;
  using engine::lua::LuaFunction;
  LuaEnvBehaviour::RegisterType();
  // The properties ask LuaEnvUtil instead of holding a value, so they follow a Clear or Init. Of
  // the two RegisterCmd forms, scripts get the one that takes a Lua function.
  Bind<LuaEnvUtil>("LuaEnvUtil")
      .StaticProperty("LuaEnv", [] { return LuaEnvUtil::LuaEnv(); })
      .StaticProperty("ScriptEnv", [] { return LuaEnvUtil::ScriptEnv(); })
      .StaticProperty("Global", [] { return LuaEnvUtil::Global(); })
      .Static("Init", [] { LuaEnvUtil::Init(); })
      .Static("InitMacro", [](engine::lua::LuaEnv* env) { LuaEnvUtil::InitMacro(env); })
      .Static("Clear", [] { LuaEnvUtil::Clear(); })
      .Static("Update", [] { LuaEnvUtil::Update(); })
      .Static("RegisterCmd", [](const LuaFunction& fn) { LuaEnvUtil::RegisterCmd(fn); })
      .Static("CallCmd", [](const std::string& cmd) { LuaEnvUtil::CallCmd(cmd); })
      .Static("GetLuaStack", [] { return LuaEnvUtil::GetLuaStack(); })
      // The chunk's error fails the script's call.
      .Static(
          "DoString",
          [](const std::string& code, const std::string& name, const std::string& encryptName) {
            // Passing a place for the error moves it out of the log and into the exception below.
            // Empty code or a closed environment answers true, so neither throws. With only the
            // code given, the name is "chunk" and the empty encryptName skips deciphering.
            std::string error;
            if (!LuaEnvUtil::DoString(engine::AsBytes(code), name, encryptName, &error)) throw std::runtime_error(error);
          },
          Defaults(std::string("chunk"), std::string()));

  Bind<LuaFileWatcher>("LuaFileWatcher")
      .Static("CreateLuaFileWatcher", [](engine::lua::LuaEnv* env) { LuaFileWatcher::CreateLuaFileWatcher(env); })
      .Static("LuaAlterFileOnChanged", [](engine::Object* obj, const std::string& path) {
        LuaFileWatcher::LuaAlterFileOnChanged(obj, path);
      });

  // After Clear, the next Get for a group reads its archive again, with the blocking cost that
  // brings.
  Bind<LuaCache>("LuaCache")
      .Static("Get", [](const std::string& name) { return LuaCache::Get(name); })
      .Static("ContainsKey", [](const std::string& name) { return LuaCache::ContainsKey(name); })
      .Static("Clear", [] { LuaCache::Clear(); });

  // fileName is a non-const reference because the loaders take it that way and may rewrite it, as
  // the loose-file search does when it turns dots into slashes.
  Bind<ResourceLoader>("ResourceLoader")
      .Static("LoadLua", [](std::string& fileName) { return ResourceLoader::LoadLua(fileName); })
      .Static("IsLuaFileExist", [](std::string& fileName) { return ResourceLoader::IsLuaFileExist(fileName); });
  // The lite facade offers scripts loading only, without an existence check.
  Bind<ResourceLoader_Lite>("ResourceLoader_Lite").Static("LoadLua", [](std::string& fileName) {
    return ResourceLoader_Lite::LoadLua(fileName);
  });
}
