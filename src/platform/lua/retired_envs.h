// Environments closed while one of their calls was still running (a script
// asking for a restart): their references go inert at once, the state closes
// once that call is back, and the LuaEnv object, which owns the state's
// bookkeeping, must live until then.
#pragma once

#include <memory>
#include <vector>

#include "platform/lua/lua_env.h"

namespace engine::lua {

class RetiredEnvs {
 public:
  // Disposes `env`; keeps the object while its state is still open.
  void Retire(std::unique_ptr<LuaEnv> env);
  // Frees the retired environments whose states have closed.
  void Collect();
  bool empty() const { return envs_.empty(); }

 private:
  std::vector<std::unique_ptr<LuaEnv>> envs_;
};

}  // namespace engine::lua
