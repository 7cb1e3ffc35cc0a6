/*
 * Frees registry references and closes the Lua state, putting off what cannot happen at once: a
 * release from another thread queues for DrainReleased, and a close from inside a call waits for
 * depth to reach zero.
 */
#include "platform/lua/env_state.h"

namespace engine::lua::detail {

void EnvState::Release(int ref) {
  if (ref == LUA_NOREF || ref == LUA_REFNIL) return;
  if (std::this_thread::get_id() == thread) {
    if (L && !closing) luaL_unref(L, LUA_REGISTRYINDEX, ref);
    return;
  }
  std::lock_guard lock(released_mutex);
  if (L) released.push_back(ref);
}

void EnvState::Close() {
  if (!L) return;
  closing = true;
  if (depth > 0) return;  // the last EnvUse closes it
  lua_close(L);
  std::lock_guard lock(released_mutex);
  L = nullptr;
  released.clear();
  loaders.clear();
}

void EnvState::DrainReleased() {
  {
    std::lock_guard lock(released_mutex);
    // Swapping keeps the lock short, as the unrefs below run without it.
    draining.swap(released);
  }
  for (int ref : draining) luaL_unref(L, LUA_REGISTRYINDEX, ref);
  draining.clear();
}

}  // namespace engine::lua::detail
