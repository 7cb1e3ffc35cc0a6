/*
 * Keeps Lua values alive from C++ through slots in the registry. A LuaRef owns one slot plus a
 * share of the EnvState, so it can outlive the Lua state and still be released without touching
 * it. The LuaTable calls push the referenced value, work on it and leave the stack as it was.
 * GetField and SetField instead consume operands already pushed, and switch to a protected call
 * when metamethods could run.
 */
#include "platform/lua/lua_ref.h"

#include <string>

#include "platform/console/console.h"

namespace engine::lua {

std::atomic<long> LuaRef::live_{0};

long LuaRef::LiveCount() { return live_.load(std::memory_order_relaxed); }

LuaRef::LuaRef(lua_State* L, int index) {
  if (lua_isnoneornil(L, index)) return;
  detail::EnvState* state = detail::EnvState::From(L);
  env_ = state->shared_from_this();
  lua_pushvalue(L, index);
  ref_ = luaL_ref(L, LUA_REGISTRYINDEX);
  Took();
}

// Each copy takes a slot of its own, so either side can be released alone. With the environment
// closed or closing it takes none.
LuaRef::LuaRef(const LuaRef& other) : env_(other.env_), warned_(other.warned_) {
  lua_State* L = env_ ? env_->Open() : nullptr;
  if (other.IsNull() || !L) return;
  lua_rawgeti(L, LUA_REGISTRYINDEX, other.ref_);
  ref_ = luaL_ref(L, LUA_REGISTRYINDEX);
  Took();
}

LuaRef::LuaRef(LuaRef&& other) noexcept
    : env_(std::move(other.env_)), ref_(other.ref_), warned_(other.warned_) {
  other.ref_ = LUA_NOREF;
}

LuaRef& LuaRef::operator=(const LuaRef& other) {
  if (this != &other) *this = LuaRef(other);
  return *this;
}

LuaRef& LuaRef::operator=(LuaRef&& other) noexcept {
  if (this != &other) {
    Reset();
    env_ = std::move(other.env_);
    ref_ = other.ref_;
    warned_ = other.warned_;
    other.ref_ = LUA_NOREF;
  }
  return *this;
}

LuaRef::~LuaRef() { Reset(); }

void LuaRef::Reset() {
  if (ref_ != LUA_NOREF) {
    live_.fetch_sub(1, std::memory_order_relaxed);
    // Has to come before env_ is dropped, which may be the last share of the state.
    if (env_) env_->Release(ref_);
  }
  ref_ = LUA_NOREF;
  env_.reset();
}

bool LuaRef::PushNil(lua_State* L) const {
  lua_pushnil(L);
  return IsNull();
}

// Copies hold different slots, so unequal slot numbers still need the values compared, raw and
// without __eq. Two null references are the same; once the state is closed, two non-null ones
// never are.
bool LuaRef::SameAs(const LuaRef& other) const {
  if (IsNull() || other.IsNull()) return IsNull() && other.IsNull();
  if (env_ != other.env_ || !env_->L) return false;
  if (ref_ == other.ref_) return true;
  lua_State* L = env_->L;
  lua_rawgeti(L, LUA_REGISTRYINDEX, ref_);
  lua_rawgeti(L, LUA_REGISTRYINDEX, other.ref_);
  const bool same = lua_rawequal(L, -1, -2);
  lua_pop(L, 2);
  return same;
}

void LuaRef::WarnClosed() const {
  // The flag travels with copies and moves, so a copy of a reference that has warned stays quiet.
  if (!warned_) {
    warned_ = true;
    Console::Warning("Lua reference used after its environment was closed; the call is ignored");
  }
}

bool LuaTable::SetMetatable(const LuaTable& metatable) const {
  lua_State* L = State();
  if (!L) return false;
  Push(L);
  if (metatable.IsNull()) {
    lua_pushnil(L);
  } else {
    metatable.Push(L);
  }
  lua_setmetatable(L, -2);
  lua_pop(L, 1);
  return true;
}

LuaTable LuaTable::GetMetatable() const {
  lua_State* L = State();
  if (!L) return {};
  Push(L);
  LuaTable out;
  if (lua_getmetatable(L, -1)) {
    out = LuaTable(L, -1);
    lua_pop(L, 1);
  }
  lua_pop(L, 1);
  return out;
}

lua_Integer LuaTable::Length() const {
  lua_State* L = State();
  if (!L) return 0;
  Push(L);
  // Raw, so a __len metamethod is not consulted and cannot raise.
  const auto n = static_cast<lua_Integer>(lua_rawlen(L, -1));
  lua_pop(L, 1);
  return n;
}

namespace detail {
namespace {

int GetFieldProtected(lua_State* L) {
  lua_gettable(L, 1);
  return 1;
}

int SetFieldProtected(lua_State* L) {
  lua_settable(L, 1);
  return 0;
}

// A plain table without a metatable can be read and written raw, which cannot fail.
bool IsPlainTable(lua_State* L, int index) {
  if (lua_type(L, index) != LUA_TTABLE) return false;
  if (!lua_getmetatable(L, index)) return true;
  lua_pop(L, 1);
  return false;
}

}  // namespace

int Traceback(lua_State* L) {
  const char* message = lua_tostring(L, 1);
  if (message == nullptr) message = luaL_tolstring(L, 1, nullptr);
  // Level 1 leaves this handler itself out of the trace.
  luaL_traceback(L, L, message, 1);
  return 1;
}

void ReportCallError(lua_State* L, int handler) {
  size_t length = 0;
  const char* message = lua_tolstring(L, -1, &length);
  Console::Error(message ? std::string_view(message, length) : std::string_view("Lua error (no message)"));
  lua_settop(L, handler - 1);
}

// Takes the table and the key on top of the stack and, on success, leaves the value in their
// place.
bool GetField(lua_State* L) {
  if (IsPlainTable(L, -2)) {
    lua_rawget(L, -2);
    lua_remove(L, -2);
    return true;
  }
  lua_pushcfunction(L, Traceback);
  lua_pushcfunction(L, GetFieldProtected);
  lua_rotate(L, -4, 2);  // handler, function, table, key
  // With only these four entries the top is 4 and the handler is at 1.
  const int handler = lua_gettop(L) - 3;
  if (!ProtectedCall(L, handler, 2, 1)) return false;
  lua_remove(L, handler);
  return true;
}

// Takes the table, key and value from the top of the stack and, on success, leaves nothing of
// them.
bool SetField(lua_State* L) {
  if (IsPlainTable(L, -3)) {
    lua_rawset(L, -3);
    lua_pop(L, 1);
    return true;
  }
  lua_pushcfunction(L, Traceback);
  lua_pushcfunction(L, SetFieldProtected);
  lua_rotate(L, -5, 2);  // handler, function, table, key, value
  const int handler = lua_gettop(L) - 4;
  if (!ProtectedCall(L, handler, 3, 0)) return false;
  lua_settop(L, handler - 1);
  return true;
}

}  // namespace detail
}  // namespace engine::lua
