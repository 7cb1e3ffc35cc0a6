// The per-environment state that outlives the Lua state itself.
//
// References, event entries and native callbacks hold a shared pointer to it
// instead of the lua_State: once the environment closes, `L` reads null and
// every holder turns into a logged no-op instead of touching freed memory.
// The state finds it again through the Lua state's extra space.
#pragma once

#include <lua.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace engine::lua {

class LuaEnv;

// Answers the bytes of a module, or none to let the next searcher try. It may
// rewrite the name: the chunk is compiled under the name it leaves there.
using Loader = std::function<std::optional<std::string>(std::string& moduleName)>;
// A loader that is a plain function: such loaders can be removed by naming
// the function again, as the resource facades do.
using LoaderFunction = std::optional<std::string> (*)(std::string& moduleName);

namespace detail {

struct EnvState : std::enable_shared_from_this<EnvState> {
  lua_State* L = nullptr;  // null once the environment is closed
  // Set when closing was asked for: references go inert at once, and the
  // registry is left alone while finalizers run.
  bool closing = false;
  // Native calls into this state in progress. Closing from inside one (a
  // script asking for a restart) waits until the outermost call is back.
  int depth = 0;
  LuaEnv* owner = nullptr;
  std::thread::id thread;  // the thread that runs this environment

  // Registry references made once per environment.
  int object_cache = LUA_NOREF;  // weak-valued: object key -> its userdata
  int pinned = LUA_NOREF;        // strong: userdata that carry a user value
  int event_metatable = LUA_NOREF;
  std::vector<int> class_metatables;  // by ClassInfo::id, made on first use

  std::vector<std::pair<int, Loader>> loaders;
  int next_loader_id = 1;

  // Userdata pinned by a user value, checked a slice per tick.
  std::vector<lua_Integer> pinned_keys;
  std::size_t pinned_cursor = 0;

  // References dropped on other threads, released by the next tick.
  std::mutex released_mutex;
  std::vector<int> released;
  std::vector<int> draining;  // reused by DrainReleased so ticks allocate nothing

  static EnvState* From(lua_State* L) { return *static_cast<EnvState**>(lua_getextraspace(L)); }
  void Attach(lua_State* state) {
    L = state;
    *static_cast<EnvState**>(lua_getextraspace(state)) = this;
  }

  // The state for new work: null once closed or closing.
  lua_State* Open() const { return closing ? nullptr : L; }
  // Closes the state now, or when the outermost call into it returns.
  void Close();

  // Releases a registry reference now on the owning thread, else at the next tick.
  void Release(int ref);
  void DrainReleased();
};

// Marks a native call into the state for as long as it lives.
class EnvUse {
 public:
  explicit EnvUse(EnvState& state) : state_(state) { ++state_.depth; }
  ~EnvUse() {
    if (--state_.depth == 0 && state_.closing && state_.L) state_.Close();
  }
  EnvUse(const EnvUse&) = delete;
  EnvUse& operator=(const EnvUse&) = delete;

 private:
  EnvState& state_;
};

}  // namespace detail
}  // namespace engine::lua
