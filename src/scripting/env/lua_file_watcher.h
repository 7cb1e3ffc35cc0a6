// Development reload: the scripts report a changed script file, and its
// module name goes to the scripts' own reload function "hotfix". No native
// code watches files.
#pragma once

#include <string>

#include "platform/lua/lua_env.h"

class LuaFileWatcher {
 public:
  // The global "hotfix" of the environment it was bound from; null until then.
  static engine::lua::LuaFunction ReloadFunction;

  static void CreateLuaFileWatcher(engine::lua::LuaEnv* luaEnv);
  // "x/Assets/Res/nox/ui/panel.lua.txt" reloads module "nox.ui.panel". A
  // path without "Res" names no module: it is reported and nothing is called.
  static void LuaAlterFileOnChanged(engine::Object* obj, const std::string& strPath);
  // The module name of a changed file's path, "" when it names none.
  static std::string ModuleNameOf(const std::string& strPath);

  // Drops the reload function once its environment has closed.
  static void ReleaseClosed();
};
