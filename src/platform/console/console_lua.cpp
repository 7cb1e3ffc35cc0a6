// engine.Console: the scripts write to the engine console like native code,
// so their lines reach every console handler (log files, tests) in order.
#include "platform/console/console.h"
#include "platform/lua/engine_bindings.h"
#include "platform/lua/lua_bind.h"

void engine::lua::BindConsoleClasses() {
  Bind<Console>("engine.Console")
      .Static("Log", [](std::string_view message) { Console::Log(message); })
      .Static("Warning", [](std::string_view message) { Console::Warning(message); })
      .Static("Error", [](std::string_view message) { Console::Error(message); });
}
