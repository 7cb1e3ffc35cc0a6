// Any one Lua value held by native code: what chunks and untyped reads answer.
#pragma once

#include <lua.hpp>

#include <cstdint>
#include <string>
#include <type_traits>
#include <variant>

#include "platform/lua/lua_ref.h"

namespace engine::lua {

class LuaValue {
 public:
  enum class Type { Nil, Boolean, Integer, Number, String, Table, Function, Other };

  LuaValue() = default;
  LuaValue(bool b) : value_(b) {}  // NOLINT(google-explicit-constructor)
  template <class I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>, int> = 0>
  LuaValue(I i) : value_(static_cast<int64_t>(i)) {}  // NOLINT(google-explicit-constructor)
  LuaValue(double d) : value_(d) {}                    // NOLINT(google-explicit-constructor)
  LuaValue(std::string s) : value_(std::move(s)) {}    // NOLINT(google-explicit-constructor)
  LuaValue(const char* s) : value_(std::string(s)) {}  // NOLINT(google-explicit-constructor)
  LuaValue(LuaTable t) : value_(std::move(t)) {}       // NOLINT(google-explicit-constructor)
  LuaValue(LuaFunction f) : value_(std::move(f)) {}    // NOLINT(google-explicit-constructor)

  // The value at `index` of `L`.
  static LuaValue From(lua_State* L, int index);
  void Push(lua_State* L) const;

  Type type() const { return static_cast<Type>(value_.index()); }
  bool IsNil() const { return type() == Type::Nil; }
  bool IsNumber() const { return type() == Type::Integer || type() == Type::Number; }

  // Each reads its own kind and answers the empty value for any other kind
  // (integers and floats read as each other).
  bool AsBool() const;
  int64_t AsInteger() const;
  double AsNumber() const;
  const std::string& AsString() const;
  LuaTable AsTable() const;
  LuaFunction AsFunction() const;

 private:
  std::variant<std::monostate, bool, int64_t, double, std::string, LuaTable, LuaFunction, LuaRef> value_;
};

}  // namespace engine::lua
