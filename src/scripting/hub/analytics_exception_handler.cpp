/*
 * Reads the Lua traceback through a global variable and registers that reader with the exception
 * tracker.
 */
#include "scripting/hub/analytics_exception_handler.h"

#include "platform/sdk/analytics_exception_tracker.h"
#include "scripting/env/lua_env_util.h"

namespace ThirdException {

std::map<std::string, std::string> AnalyticsExceptionHandler::GetLuaLogHandlerException() {
  std::string value = "LuaEnvUtil.LuaEnv is NULL";
  if (engine::lua::LuaEnv* env = LuaEnvUtil::LuaEnv()) {
    env->DoString("tb = debug.traceback()", "chunk");
    // The global `tb` is overwritten on each call; a missing value becomes an empty string and is
    // reported as "empty".
    const std::string tb = env->GetGlobal<std::string>("tb").value_or("");
    value = tb.empty() ? "empty" : tb;
  }
  return {{"lua_stackTrace", value}};
}

void AnalyticsExceptionHandler::UnRegisterTaException() {
  engine::AnalyticsExceptionTracker::SetAutoTrackProperties(&AnalyticsExceptionHandler::GetLuaLogHandlerException);
}

}  // namespace ThirdException
