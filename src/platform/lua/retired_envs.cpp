/*
 * Disposes environments and holds on to those whose state is still open until Collect finds them
 * closed.
 */
#include "platform/lua/retired_envs.h"

namespace engine::lua {

void RetiredEnvs::Retire(std::unique_ptr<LuaEnv> env) {
  if (!env) return;
  env->Dispose();
  if (!env->IsClosed()) envs_.push_back(std::move(env));
}

void RetiredEnvs::Collect() {
  std::erase_if(envs_, [](const std::unique_ptr<LuaEnv>& env) { return env->IsClosed(); });
}

}  // namespace engine::lua
