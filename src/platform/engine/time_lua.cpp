// engine.Time: the frame loop's clock as the scripts read it.
#include "platform/engine/time.h"
#include "platform/lua/engine_bindings.h"
#include "platform/lua/lua_bind.h"

// Registers getters, not values, so binding reads nothing from Time and each getter asks it afresh
// when called. timeScale alone is given a setter too; realtimeSinceStartup is fed from the double
// reading, realtimeAsDouble.
void engine::lua::BindTimeClass() {
  Bind<Time>("engine.Time")
      .StaticProperty("time", [] { return Time::time(); })
      .StaticProperty("deltaTime", [] { return Time::deltaTime(); })
      .StaticProperty("unscaledTime", [] { return Time::unscaledTime(); })
      .StaticProperty("realtimeSinceStartup", [] { return Time::realtimeAsDouble(); })
      .StaticProperty("frameCount", [] { return Time::frameCount(); })
      .StaticProperty("timeScale", [] { return Time::timeScale(); }, [](float scale) { Time::set_timeScale(scale); });
}
