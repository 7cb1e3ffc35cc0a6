/*
 * Turns a changed file's path into a module name and passes it to the script function that
 * CreateLuaFileWatcher took from the environment; until that call, changes are ignored.
 */
#include "scripting/env/lua_file_watcher.h"

#include <algorithm>

#include "platform/console/console.h"

engine::lua::LuaFunction LuaFileWatcher::ReloadFunction;

void LuaFileWatcher::CreateLuaFileWatcher(engine::lua::LuaEnv* luaEnv) {
  if (!luaEnv || luaEnv->IsDisposed()) return;
  lua_State* L = luaEnv->state();
  lua_getglobal(L, "hotfix");
  // An environment without a "hotfix" function clears the earlier binding.
  ReloadFunction = lua_isfunction(L, -1) ? engine::lua::LuaFunction(L, -1) : engine::lua::LuaFunction{};
  lua_pop(L, 1);
}

std::string LuaFileWatcher::ModuleNameOf(const std::string& strPath) {
  std::string path = strPath;
  static constexpr std::string_view kEnding = ".lua.txt";
  for (auto at = path.find(kEnding); at != std::string::npos; at = path.find(kEnding, at)) path.erase(at, kEnding.size());
  const auto res = path.find("Res");
  // In "x/Assets/Res/nox/ui/panel", "Res" starts at 9 and the name at 13, after the slash. A path
  // that ends in "Res" has no such position, and substr would throw.
  if (res == std::string::npos || res + 4 > path.size()) return {};
  std::string name = path.substr(res + 4);
  std::replace(name.begin(), name.end(), '/', '.');
  return name;
}

void LuaFileWatcher::LuaAlterFileOnChanged(engine::Object*, const std::string& strPath) {
  if (ReloadFunction.IsNull()) return;
  const std::string name = ModuleNameOf(strPath);
  if (name.empty()) {
    engine::Console::Warning("[LuaFileWatcher] '" + strPath + "' is not below a resource folder; nothing is reloaded");
    return;
  }
  ReloadFunction.Call(name);
}

void LuaFileWatcher::ReleaseClosed() {
  // A function whose environment is still open stays bound.
  if (!ReloadFunction.IsAlive()) ReloadFunction.Reset();
}
