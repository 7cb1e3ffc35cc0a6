/*
 * Copies one Lua value into a variant and pushes it back later. Plain values are copied out, so
 * they no longer depend on the Lua state, while tables, functions and the remaining types are held
 * as references. The readers check the held kind first and do not throw on a mismatch.
 */
#include "platform/lua/lua_value.h"

namespace engine::lua {

LuaValue LuaValue::From(lua_State* L, int index) {
  LuaValue v;
  switch (lua_type(L, index)) {
    case LUA_TNONE:
    case LUA_TNIL: break;
    case LUA_TBOOLEAN: v.value_ = lua_toboolean(L, index) != 0; break;
    case LUA_TNUMBER:
      // The subtype is kept, so 3 and 3.0 come back from Push as the integer and the float they
      // were.
      if (lua_isinteger(L, index)) {
        v.value_ = static_cast<int64_t>(lua_tointeger(L, index));
      } else {
        v.value_ = static_cast<double>(lua_tonumber(L, index));
      }
      break;
    case LUA_TSTRING: {
      size_t length = 0;
      const char* s = lua_tolstring(L, index, &length);
      // Built with the length, so zero bytes inside the string survive.
      v.value_ = std::string(s, length);
      break;
    }
    case LUA_TTABLE: v.value_ = LuaTable(L, index); break;
    case LUA_TFUNCTION: v.value_ = LuaFunction(L, index); break;
    // Userdata and threads land here and are reported as Type::Other.
    default: v.value_ = LuaRef(L, index); break;
  }
  return v;
}

void LuaValue::Push(lua_State* L) const {
  // type() is the variant's index, so the enumerators must stay in the order of the variant's
  // alternatives; otherwise std::get would throw here.
  switch (type()) {
    case Type::Nil: lua_pushnil(L); break;
    case Type::Boolean: lua_pushboolean(L, std::get<bool>(value_)); break;
    case Type::Integer: lua_pushinteger(L, std::get<int64_t>(value_)); break;
    case Type::Number: lua_pushnumber(L, std::get<double>(value_)); break;
    case Type::String: {
      const auto& s = std::get<std::string>(value_);
      lua_pushlstring(L, s.data(), s.size());
      break;
    }
    case Type::Table: std::get<LuaTable>(value_).Push(L); break;
    case Type::Function: std::get<LuaFunction>(value_).Push(L); break;
    case Type::Other: std::get<LuaRef>(value_).Push(L); break;
  }
}

bool LuaValue::AsBool() const { return type() == Type::Boolean && std::get<bool>(value_); }

int64_t LuaValue::AsInteger() const {
  if (type() == Type::Integer) return std::get<int64_t>(value_);
  // The fraction is cut toward zero: 2.9 answers 2 and -2.9 answers -2.
  if (type() == Type::Number) return static_cast<int64_t>(std::get<double>(value_));
  return 0;
}

double LuaValue::AsNumber() const {
  if (type() == Type::Number) return std::get<double>(value_);
  if (type() == Type::Integer) return static_cast<double>(std::get<int64_t>(value_));
  return 0.0;
}

const std::string& LuaValue::AsString() const {
  // The result is a reference, so the empty answer needs storage that outlives the call.
  static const std::string kEmpty;
  return type() == Type::String ? std::get<std::string>(value_) : kEmpty;
}

LuaTable LuaValue::AsTable() const { return type() == Type::Table ? std::get<LuaTable>(value_) : LuaTable(); }

LuaFunction LuaValue::AsFunction() const {
  return type() == Type::Function ? std::get<LuaFunction>(value_) : LuaFunction();
}

}  // namespace engine::lua
