/*
 * Forwards the frame and late-frame calls to the scripts, each behind its own time gate and only
 * when its slot holds a function.
 */
#include "scripting/behaviour/lua_full_behaviour.h"

#include "platform/engine/time.h"
#include "platform/object/component_registry.h"

using namespace lua_slot;

void LuaFullBehaviour::RegisterType() {
  NOX_COMPONENT(LuaFullBehaviour, "LuaFullBehaviour", LuaBehaviour);
}

// Only the function slot is needed: the scripts may set it without a table.
void LuaFullBehaviour::Update() {
  // Returning before the stamp moves lets a function set later run at once if the interval has
  // already passed.
  if (callbacks_.slot(kUpdate).IsNull()) return;
  const float t = engine::Time::time();
  // With an interval of 0.1 and a stamp of 2.00, time 2.05 is skipped and 2.12 runs and becomes
  // the stamp; missed intervals are not made up.
  if (updateInterval <= t - lastUpdateTime) {
    lastUpdateTime = t;
    callbacks_.Call(kUpdate, this);
  }
}

void LuaFullBehaviour::LateUpdate() {
  if (callbacks_.slot(kLateUpdate).IsNull()) return;
  const float t = engine::Time::time();
  if (lateUpdateInterval <= t - lastLateUpdateTime) {
    lastLateUpdateTime = t;
    callbacks_.Call(kLateUpdate, this);
  }
}
