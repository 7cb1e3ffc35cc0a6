// References from native code to Lua values: a table, a function, or any value.
//
// A reference holds a registry slot of one environment and a share of that
// environment's state. Copies make their own slot; the last holder releases
// it. A reference never outlives its state: once the environment is closed,
// every read, write or call through it is a no-op that answers none and logs
// one warning (per reference), so native holders of script callbacks survive
// a restart of the Lua side.
//
// The typed members (`Get<T>`, `Set`, `Call<R>`) convert through `Stack<T>`:
// include "platform/lua/lua_stack.h" where they are used.
#pragma once

#include <lua.hpp>

#include <atomic>
#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>

#include "platform/lua/env_state.h"

namespace engine::lua {

template <class T, class Enable = void>
struct Stack;

class LuaRef {
 public:
  LuaRef() = default;
  // References the value at `index` of `L` (a nil gives a null reference).
  LuaRef(lua_State* L, int index);
  LuaRef(const LuaRef& other);
  LuaRef(LuaRef&& other) noexcept;
  LuaRef& operator=(const LuaRef& other);
  LuaRef& operator=(LuaRef&& other) noexcept;
  ~LuaRef();

  // Never set, or set to nil.
  bool IsNull() const { return ref_ == LUA_NOREF; }
  // Set, and its environment still open.
  bool IsAlive() const { return !IsNull() && env_ && env_->Open(); }
  explicit operator bool() const { return IsAlive(); }

  // Pushes the value onto `L` (nil when null, closed, or of another
  // environment); false when it pushed nil for one of those reasons.
  bool Push(lua_State* L) const {
    if (IsNull() || !env_ || env_->L == nullptr || detail::EnvState::From(L) != env_.get()) return PushNil(L);
    lua_rawgeti(L, LUA_REGISTRYINDEX, ref_);
    return true;
  }
  // Raw identity: both refer to the same Lua value of the same environment.
  bool SameAs(const LuaRef& other) const;
  // Drops the value (the reference becomes null).
  void Reset();

  // The state to act on, or null (with the reference's one warning) when
  // the reference is null or its environment has closed.
  lua_State* State() const {
    if (IsNull()) return nullptr;
    if (lua_State* L = env_->Open()) return L;
    WarnClosed();
    return nullptr;
  }

  // References that hold a registry slot right now, in every environment
  // (finds native holders that outlive what they hold).
  static long LiveCount();

 protected:
  void Took() { live_.fetch_add(1, std::memory_order_relaxed); }
  void WarnClosed() const;
  bool PushNil(lua_State* L) const;

  std::shared_ptr<detail::EnvState> env_;
  int ref_ = LUA_NOREF;
  static std::atomic<long> live_;
  mutable bool warned_ = false;
};

namespace detail {
// Reads t[k] with t and k on top of the stack, leaving the value in their
// place; metamethods run protected. False (logged, nothing left) on error.
bool GetField(lua_State* L);
// Does t[k] = v with t, k and v on top of the stack, popping them; metamethods
// run protected. False (logged) on error.
bool SetField(lua_State* L);
// Logs the error message on top of the stack and sets it back to `handler - 1`.
void ReportCallError(lua_State* L, int handler);
// Calls the function at `handler + 1` with `nargs` arguments above it; the
// message handler at `handler` adds the traceback. The results sit above the
// handler, which the caller pops with them. An error is logged to the engine
// console and answers false with the stack back at `handler - 1`.
inline bool ProtectedCall(lua_State* L, int handler, int nargs, int nresults) {
  if (lua_pcall(L, nargs, nresults, handler) == LUA_OK) [[likely]] return true;
  ReportCallError(L, handler);
  return false;
}
int Traceback(lua_State* L);
}  // namespace detail

class LuaTable : public LuaRef {
 public:
  using LuaRef::LuaRef;

  // The field's value, or none when it is nil, the table is gone, or the
  // value does not convert to T (that one is logged).
  template <class T, class K>
  std::optional<T> Get(const K& key) const;
  // Sets the field; false when the table is gone or a metamethod failed.
  template <class K, class V>
  bool Set(const K& key, const V& value) const;

  // A null table clears the metatable.
  bool SetMetatable(const LuaTable& metatable) const;
  LuaTable GetMetatable() const;
  // The border of the array part (the raw length).
  lua_Integer Length() const;
};

// What `LuaFunction::Call<R>` answers: success for void, else the result.
template <class R>
using CallResult = std::conditional_t<std::is_void_v<R>, bool, std::optional<R>>;

class LuaFunction : public LuaRef {
 public:
  using LuaRef::LuaRef;

  // Calls the function protected. A Lua error is logged to the engine console
  // with its traceback and answers none (false for void); so does a result
  // that does not convert to R.
  template <class R = void, class... A>
  CallResult<R> Call(const A&... args) const;
  // Calls the function protected for a caller that hands the error on: a Lua
  // error is not logged but answered (its message with the traceback); none
  // on success and when the environment is gone.
  template <class... A>
  std::optional<std::string> CallForError(const A&... args) const;
};

}  // namespace engine::lua
