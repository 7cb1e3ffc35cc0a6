// engine.Engine and engine.Time: the frame loop's clock and the quit request.
#include "platform/engine/engine.h"
#include "platform/engine/time.h"
#include "platform/lua/engine_bindings.h"
#include "platform/lua/lua_bind.h"

void engine::lua::BindEngineLoopClasses() {
  // Quit ends the loop after the frame that asked, then shuts the engine down.
  Bind<Engine>("engine.Engine").Static("Quit", [] { Engine::Quit(); });
  Bind<Time>("engine.Time")
      .StaticProperty("time", [] { return Time::time(); })
      .StaticProperty("deltaTime", [] { return Time::deltaTime(); })
      .StaticProperty("unscaledTime", [] { return Time::unscaledTime(); })
      .StaticProperty("realtimeSinceStartup", [] { return Time::realtimeAsDouble(); })
      .StaticProperty("frameCount", [] { return Time::frameCount(); })
      .StaticProperty("timeScale", [] { return Time::timeScale(); }, [](float scale) { Time::set_timeScale(scale); });
}
