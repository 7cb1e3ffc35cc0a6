// One Lua environment: a Lua 5.4 state with the standard libraries, the
// built-in modules ("rapidjson", "md5"; "socket" from the system's package
// paths), every bound class, and the "native" helper table:
//   native.isalive(v)             v is a native object that has not been destroyed
//   native.setuservalue(obj, v)   attaches a value to the object's userdata (nil detaches);
//                                 fields the class does not have read and write through it
//   native.getuservalue(obj)
//
// Everything here runs on the thread that made the environment. Failures are
// logged to the engine console and answered with none; nothing throws.
#pragma once

#include <lua.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/lua/env_state.h"
#include "platform/lua/lua_ref.h"
#include "platform/lua/lua_stack.h"
#include "platform/lua/lua_value.h"
#include "platform/object/object.h"

namespace engine::lua {

class LuaEnv : public Object {
 public:
  using Results = std::vector<LuaValue>;

  LuaEnv();
  ~LuaEnv() override;

  // Runs a chunk named `chunkName` with `env` as its environment table (the
  // globals when null) and answers its results. A compile or run error is
  // logged with its traceback and answers none; when `error` is given the
  // message goes there instead of the console.
  std::optional<Results> DoString(std::string_view code, std::string_view chunkName = "chunk",
                                  const LuaTable& env = {}, std::string* error = nullptr);
  // The same for bytes: source text or a precompiled chunk.
  std::optional<Results> DoBytes(std::span<const uint8_t> bytes, std::string_view chunkName = "chunk",
                                 const LuaTable& env = {}, std::string* error = nullptr);

  LuaTable Global() const;
  template <class T>
  std::optional<T> GetGlobal(std::string_view name) const {
    return Global().Get<T>(name);
  }
  template <class V>
  bool SetGlobal(std::string_view name, const V& value) const {
    return Global().Set(name, value);
  }
  LuaTable NewTable();

  // Module loaders run in the order added, before the file searchers; each
  // answers the module's bytes or none. A loader's error reaches the
  // requiring script as a load error of that module.
  int AddLoader(Loader loader);
  bool RemoveLoader(int id);
  // Removes every loader that is this plain function.
  bool RemoveLoader(LoaderFunction function);

  // One incremental step of the collector.
  void GcStep();
  void FullGc();
  int MemoryKB() const;
  // Releases references dropped on other threads and unpins a slice of the
  // userdata whose objects are gone, so the collector can reclaim them.
  void Tick();

  // Closes the state; every reference into it goes inert. Idempotent.
  // Called from inside a script's call (a restart asked for by the scripts),
  // the state closes once that call has returned to native code.
  void Dispose();
  bool IsDisposed() const { return state_->Open() == nullptr; }
  // The state itself is gone; after a Dispose from inside a call, only once
  // that call has returned.
  bool IsClosed() const { return state_->L == nullptr; }
  // The raw state for what the binding does not cover; null once disposed.
  lua_State* state() const { return state_->Open(); }
  // The environment of a state made by LuaEnv (coroutines included); null
  // once that LuaEnv is gone.
  static LuaEnv* From(lua_State* L);

 private:
  std::shared_ptr<detail::EnvState> state_;
};

}  // namespace engine::lua
