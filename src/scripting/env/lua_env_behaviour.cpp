/*
 * Ticks the game environment from whichever component updates first after the interval; the shared
 * stamp then holds the others back.
 */
#include "scripting/env/lua_env_behaviour.h"

#include "platform/engine/time.h"
#include "platform/object/component_registry.h"
#include "scripting/env/lua_env_util.h"

float LuaEnvBehaviour::lastGCTime = 0.0f;

void LuaEnvBehaviour::RegisterType() { NOX_COMPONENT(LuaEnvBehaviour, "LuaEnvBehaviour", engine::Behaviour); }

void LuaEnvBehaviour::Update() {
  const float t = engine::Time::time();
  if (!(t - lastGCTime > GCInterval)) return;
  if (engine::lua::LuaEnv* env = LuaEnvUtil::LuaEnv()) env->Tick();
  // Moves on without an environment too, so a new one may wait a full interval.
  lastGCTime = t;
}
