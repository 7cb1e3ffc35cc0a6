// Hands the analytics SDK's exception tracker the Lua stack of the game
// environment as a property of every exception it tracks by itself.
#pragma once

#include <map>
#include <string>

namespace ThirdException {

class AnalyticsExceptionHandler {
 public:
  // {"lua_stackTrace": the game environment's traceback, "empty" when it
  // gives none, or "LuaEnvUtil.LuaEnv is NULL" without an environment}.
  static std::map<std::string, std::string> GetLuaLogHandlerException();
  // Installs GetLuaLogHandlerException as the tracker's property provider.
  static void UnRegisterTaException();
};

}  // namespace ThirdException
