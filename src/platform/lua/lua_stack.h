// How values cross between C++ and Lua: `Stack<T>` knows, for one C++ type,
// whether a Lua value fits (`Is`, used to pick overloads), how to read it
// (`Get`, which throws ArgError on a misfit) and how to push it.
//
//   nil                    std::optional<T> (none), null pointers, null references
//   boolean                bool
//   integer (64-bit kept)  every integral type and enumeration
//   float                  float, double (integers are accepted)
//   string (bytes)         std::string, std::string_view (arguments only), std::vector<uint8_t>
//   table                  std::vector<T> (array), std::map / std::unordered_map, LuaTable
//   function               LuaFunction, std::function<R(A...)> (a callback over a LuaFunction)
//   userdata               pointers and Handle<T> to types derived from engine::Object
//   anything               LuaValue
//
// Reads are strict about types (a number is not a string) so that overloads
// can be chosen by the Lua types of the arguments.
#pragma once

#include <lua.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/lua/lua_ref.h"
#include "platform/lua/lua_value.h"
#include "platform/lua/object_userdata.h"
#include "platform/object/object.h"

namespace engine::lua {

// A value that does not fit the C++ type it is read as.
class ArgError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace detail {
[[noreturn]] void ThrowMismatch(lua_State* L, int index, const char* expected);
// The value's type for messages: the class name for native objects.
const char* TypeNameAt(lua_State* L, int index);
}  // namespace detail

template <>
struct Stack<bool> {
  static constexpr const char* kName = "boolean";
  static bool Is(lua_State* L, int i) { return lua_type(L, i) == LUA_TBOOLEAN; }
  static bool Get(lua_State* L, int i) {
    if (!Is(L, i)) detail::ThrowMismatch(L, i, kName);
    return lua_toboolean(L, i) != 0;
  }
  static void Push(lua_State* L, bool v) { lua_pushboolean(L, v); }
};

template <class T>
struct Stack<T, std::enable_if_t<(std::is_integral_v<T> && !std::is_same_v<T, bool>) || std::is_enum_v<T>>> {
  static constexpr const char* kName = "integer";
  static bool Is(lua_State* L, int i) {
    if (lua_type(L, i) != LUA_TNUMBER) return false;
    if (lua_isinteger(L, i)) return true;
    int ok = 0;
    lua_tointegerx(L, i, &ok);
    return ok != 0;
  }
  static T Get(lua_State* L, int i) {
    int ok = 0;
    const lua_Integer v = lua_type(L, i) == LUA_TNUMBER ? lua_tointegerx(L, i, &ok) : 0;
    if (!ok) detail::ThrowMismatch(L, i, kName);
    return static_cast<T>(v);
  }
  static void Push(lua_State* L, T v) { lua_pushinteger(L, static_cast<lua_Integer>(v)); }
};

template <class T>
struct Stack<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static constexpr const char* kName = "number";
  static bool Is(lua_State* L, int i) { return lua_type(L, i) == LUA_TNUMBER; }
  static T Get(lua_State* L, int i) {
    if (!Is(L, i)) detail::ThrowMismatch(L, i, kName);
    return static_cast<T>(lua_tonumber(L, i));
  }
  static void Push(lua_State* L, T v) { lua_pushnumber(L, static_cast<lua_Number>(v)); }
};

template <>
struct Stack<std::string> {
  static constexpr const char* kName = "string";
  static bool Is(lua_State* L, int i) { return lua_type(L, i) == LUA_TSTRING; }
  static std::string Get(lua_State* L, int i) {
    if (!Is(L, i)) detail::ThrowMismatch(L, i, kName);
    size_t n = 0;
    const char* s = lua_tolstring(L, i, &n);
    return std::string(s, n);
  }
  static void Push(lua_State* L, const std::string& v) { lua_pushlstring(L, v.data(), v.size()); }
};

// Pushes `value` and stores it as field `name` of the table on top of the
// stack, as a value crossing as a table is built.
template <class V>
void SetTableField(lua_State* L, const char* name, const V& value) {
  Stack<V>::Push(L, value);
  lua_setfield(L, -2, name);
}

// A view stays valid while its string is on the stack: as a bound function's
// argument, for the whole call.
template <>
struct Stack<std::string_view> {
  static constexpr const char* kName = "string";
  static bool Is(lua_State* L, int i) { return lua_type(L, i) == LUA_TSTRING; }
  static std::string_view Get(lua_State* L, int i) {
    if (!Is(L, i)) detail::ThrowMismatch(L, i, kName);
    size_t n = 0;
    const char* s = lua_tolstring(L, i, &n);
    return {s, n};
  }
  static void Push(lua_State* L, std::string_view v) { lua_pushlstring(L, v.data(), v.size()); }
};

template <>
struct Stack<const char*> {
  static constexpr const char* kName = "string";
  static void Push(lua_State* L, const char* v) {
    if (v) {
      lua_pushstring(L, v);
    } else {
      lua_pushnil(L);
    }
  }
};

// Byte arrays travel as Lua strings.
template <>
struct Stack<std::vector<uint8_t>> {
  static constexpr const char* kName = "string";
  static bool Is(lua_State* L, int i) { return lua_type(L, i) == LUA_TSTRING; }
  static std::vector<uint8_t> Get(lua_State* L, int i) {
    if (!Is(L, i)) detail::ThrowMismatch(L, i, kName);
    size_t n = 0;
    const auto* s = reinterpret_cast<const uint8_t*>(lua_tolstring(L, i, &n));
    return std::vector<uint8_t>(s, s + n);
  }
  static void Push(lua_State* L, const std::vector<uint8_t>& v) {
    lua_pushlstring(L, reinterpret_cast<const char*>(v.data()), v.size());
  }
};

template <class T>
struct Stack<std::optional<T>> {
  static constexpr const char* kName = Stack<T>::kName;
  static bool Is(lua_State* L, int i) { return lua_isnoneornil(L, i) || Stack<T>::Is(L, i); }
  static std::optional<T> Get(lua_State* L, int i) {
    if (lua_isnoneornil(L, i)) return std::nullopt;
    return Stack<T>::Get(L, i);
  }
  static void Push(lua_State* L, const std::optional<T>& v) {
    if (v) {
      Stack<T>::Push(L, *v);
    } else {
      lua_pushnil(L);
    }
  }
};

template <class T>
struct Stack<std::vector<T>, std::enable_if_t<!std::is_same_v<T, uint8_t>>> {
  static constexpr const char* kName = "table";
  static bool Is(lua_State* L, int i) { return lua_type(L, i) == LUA_TTABLE; }
  static std::vector<T> Get(lua_State* L, int i) {
    if (!Is(L, i)) detail::ThrowMismatch(L, i, kName);
    const int t = lua_absindex(L, i);
    const auto n = static_cast<lua_Integer>(lua_rawlen(L, t));
    std::vector<T> out;
    out.reserve(static_cast<size_t>(n));
    for (lua_Integer k = 1; k <= n; ++k) {
      lua_rawgeti(L, t, k);
      out.push_back(Stack<T>::Get(L, -1));
      lua_pop(L, 1);
    }
    return out;
  }
  static void Push(lua_State* L, const std::vector<T>& v) {
    lua_createtable(L, static_cast<int>(v.size()), 0);
    lua_Integer k = 1;
    for (const auto& e : v) {
      Stack<T>::Push(L, e);
      lua_rawseti(L, -2, k++);
    }
  }
};

namespace detail {
template <class M>
struct MapStack {
  using K = typename M::key_type;
  using V = typename M::mapped_type;
  static constexpr const char* kName = "table";
  static bool Is(lua_State* L, int i) { return lua_type(L, i) == LUA_TTABLE; }
  static M Get(lua_State* L, int i) {
    if (!Is(L, i)) ThrowMismatch(L, i, kName);
    const int t = lua_absindex(L, i);
    M out;
    lua_pushnil(L);
    while (lua_next(L, t) != 0) {
      out.emplace(Stack<K>::Get(L, -2), Stack<V>::Get(L, -1));
      lua_pop(L, 1);
    }
    return out;
  }
  static void Push(lua_State* L, const M& m) {
    lua_createtable(L, 0, static_cast<int>(m.size()));
    for (const auto& [k, v] : m) {
      Stack<K>::Push(L, k);
      Stack<V>::Push(L, v);
      lua_rawset(L, -3);
    }
  }
};
}  // namespace detail

template <class K, class V, class C, class A>
struct Stack<std::map<K, V, C, A>> : detail::MapStack<std::map<K, V, C, A>> {};
template <class K, class V, class H, class E, class A>
struct Stack<std::unordered_map<K, V, H, E, A>> : detail::MapStack<std::unordered_map<K, V, H, E, A>> {};

template <>
struct Stack<LuaTable> {
  static constexpr const char* kName = "table";
  static bool Is(lua_State* L, int i) { return lua_isnoneornil(L, i) || lua_type(L, i) == LUA_TTABLE; }
  static LuaTable Get(lua_State* L, int i) {
    if (!Is(L, i)) detail::ThrowMismatch(L, i, kName);
    return LuaTable(L, i);
  }
  static void Push(lua_State* L, const LuaTable& v) { v.Push(L); }
};

template <>
struct Stack<LuaFunction> {
  static constexpr const char* kName = "function";
  static bool Is(lua_State* L, int i) { return lua_isnoneornil(L, i) || lua_type(L, i) == LUA_TFUNCTION; }
  static LuaFunction Get(lua_State* L, int i) {
    if (!Is(L, i)) detail::ThrowMismatch(L, i, kName);
    return LuaFunction(L, i);
  }
  static void Push(lua_State* L, const LuaFunction& v) { v.Push(L); }
};

// A value native code already holds a reference to, pushed as it is.
template <>
struct Stack<LuaRef> {
  static void Push(lua_State* L, const LuaRef& v) { v.Push(L); }
};

template <>
struct Stack<LuaValue> {
  static constexpr const char* kName = "value";
  static bool Is(lua_State*, int) { return true; }
  static LuaValue Get(lua_State* L, int i) { return LuaValue::From(L, i); }
  static void Push(lua_State* L, const LuaValue& v) { v.Push(L); }
};

// A script function as a native callback. It holds a LuaFunction, so it is
// inert once its environment closes; a failing call answers R{}.
template <class R, class... A>
struct Stack<std::function<R(A...)>> {
  static constexpr const char* kName = "function";
  static bool Is(lua_State* L, int i) { return Stack<LuaFunction>::Is(L, i); }
  static std::function<R(A...)> Get(lua_State* L, int i) {
    LuaFunction fn = Stack<LuaFunction>::Get(L, i);
    if (fn.IsNull()) return {};
    return [fn = std::move(fn)](A... args) -> R {
      if constexpr (std::is_void_v<R>) {
        fn.Call(args...);
      } else {
        return fn.template Call<R>(args...).value_or(R{});
      }
    };
  }
};

template <class T>
struct Stack<T*, std::enable_if_t<std::is_base_of_v<Object, T>>> {
  using Plain = std::remove_const_t<T>;
  static constexpr const char* kName = "object";
  static bool Is(lua_State* L, int i) {
    if (lua_isnoneornil(L, i)) return true;
    detail::ObjectBox* box = detail::ToBox(L, i);
    return box && Fits(box);
  }
  // A destroyed object reads as null: the callee sees what native code sees.
  static T* Get(lua_State* L, int i) {
    if (lua_isnoneornil(L, i)) return nullptr;
    detail::ObjectBox* box = detail::ToBox(L, i);
    if (!box || !Fits(box)) detail::ThrowMismatch(L, i, Name());
    return Cast(box);
  }
  static void Push(lua_State* L, T* v) { detail::PushObject(L, const_cast<Plain*>(v), detail::class_of<Plain>); }

  static const char* Name() {
    return detail::class_of<Plain> ? detail::ClassName(detail::class_of<Plain>) : kName;
  }
  // The live object of a userdata that fits, else null.
  static T* Cast(const detail::ObjectBox* box) {
    Object* o = box->ref.Get();
    if (!o) return nullptr;
    if constexpr (std::is_same_v<Plain, Object>) {
      return o;
    } else {
      if (Declared(box)) return static_cast<T*>(o);
      return dynamic_cast<T*>(o);
    }
  }
  static bool Fits(const detail::ObjectBox* box) {
    if (Declared(box)) return true;
    // A class bound without naming its base still converts when C++ agrees.
    Object* o = box->ref.Get();
    if (!o) return detail::class_of<Plain> == nullptr;
    if constexpr (std::is_same_v<Plain, Object>) {
      return true;
    } else {
      return dynamic_cast<T*>(o) != nullptr;
    }
  }

 private:
  static bool Declared(const detail::ObjectBox* box) {
    return detail::class_of<Plain> && detail::IsA(box->cls, detail::class_of<Plain>);
  }
};

template <class T>
struct Stack<Handle<T>> {
  static constexpr const char* kName = Stack<T*>::kName;
  static bool Is(lua_State* L, int i) { return Stack<T*>::Is(L, i); }
  static Handle<T> Get(lua_State* L, int i) { return Handle<T>(Stack<T*>::Get(L, i)); }
  static void Push(lua_State* L, const Handle<T>& v) { Stack<T*>::Push(L, v.Get()); }
};

namespace detail {

// The type a pushed argument converts through (string literals as const char*).
template <class T>
using PushType = std::conditional_t<std::is_pointer_v<std::decay_t<T>> &&
                                        std::is_same_v<std::remove_cv_t<std::remove_pointer_t<std::decay_t<T>>>, char>,
                                    const char*, std::remove_cv_t<std::decay_t<T>>>;

template <class T>
void PushValue(lua_State* L, const T& v) {
  Stack<PushType<T>>::Push(L, v);
}

void LogReadFailure(std::string_view what, std::string_view why);

// Reads a value that native code asked for: nil is none; a misfit is logged.
// Numbers are read first and nil looked for only when that failed, which
// keeps the common callback result cheap.
template <class T>
std::optional<T> ReadValue(lua_State* L, int index, std::string_view what) {
  try {
    if constexpr (!std::is_arithmetic_v<T> && !std::is_same_v<T, LuaValue>) {
      if (lua_isnoneornil(L, index)) return std::nullopt;
    }
    return Stack<T>::Get(L, index);
  } catch (const ArgError& e) {
    if (!lua_isnoneornil(L, index)) LogReadFailure(what, e.what());
    return std::nullopt;
  }
}

// A function's result on top of the stack; an integer or a number read
// without the general path's exception frame when it fits.
template <class T>
[[gnu::noinline]] std::optional<T> ReadResultSlow(lua_State* L) {
  return ReadValue<T>(L, -1, "function result");
}
template <class T>
[[gnu::always_inline]] inline std::optional<T> ReadResult(lua_State* L) {
  if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
    if (lua_isinteger(L, -1)) [[likely]] return static_cast<T>(lua_tointeger(L, -1));
  } else if constexpr (std::is_floating_point_v<T>) {
    if (lua_type(L, -1) == LUA_TNUMBER) [[likely]] return static_cast<T>(lua_tonumber(L, -1));
  }
  return ReadResultSlow<T>(L);
}

}  // namespace detail

template <class T, class K>
std::optional<T> LuaTable::Get(const K& key) const {
  lua_State* L = State();
  if (!L) return std::nullopt;
  detail::EnvUse use(*env_);
  const int top = lua_gettop(L);
  Push(L);
  detail::PushValue(L, key);
  std::optional<T> out;
  if (detail::GetField(L)) out = detail::ReadValue<T>(L, -1, "table field");
  lua_settop(L, top);
  return out;
}

template <class K, class V>
bool LuaTable::Set(const K& key, const V& value) const {
  lua_State* L = State();
  if (!L) return false;
  detail::EnvUse use(*env_);
  const int top = lua_gettop(L);
  Push(L);
  detail::PushValue(L, key);
  detail::PushValue(L, value);
  const bool ok = detail::SetField(L);
  lua_settop(L, top);
  return ok;
}

template <class R, class... A>
CallResult<R> LuaFunction::Call(const A&... args) const {
  lua_State* L = State();
  if (!L) return CallResult<R>{};
  detail::EnvUse use(*env_);
  const int handler = lua_gettop(L) + 1;
  lua_pushcfunction(L, detail::Traceback);
  lua_rawgeti(L, LUA_REGISTRYINDEX, ref_);  // State() answered this reference's own open state
  (detail::PushValue(L, args), ...);
  if (!detail::ProtectedCall(L, handler, static_cast<int>(sizeof...(A)), std::is_void_v<R> ? 0 : 1)) {
    return CallResult<R>{};
  }
  if constexpr (std::is_void_v<R>) {
    lua_settop(L, handler - 1);
    return true;
  } else {
    std::optional<R> out = detail::ReadResult<R>(L);
    lua_settop(L, handler - 1);
    return out;
  }
}

template <class... A>
std::optional<std::string> LuaFunction::CallForError(const A&... args) const {
  lua_State* L = State();
  if (!L) return std::nullopt;
  detail::EnvUse use(*env_);
  const int handler = lua_gettop(L) + 1;
  lua_pushcfunction(L, detail::Traceback);
  Push(L);
  (detail::PushValue(L, args), ...);
  std::optional<std::string> error;
  if (lua_pcall(L, static_cast<int>(sizeof...(A)), 0, handler) != LUA_OK) {
    size_t length = 0;
    const char* message = lua_tolstring(L, -1, &length);
    error = message ? std::string(message, length) : std::string("Lua error (no message)");
  }
  lua_settop(L, handler - 1);
  return error;
}

}  // namespace engine::lua
