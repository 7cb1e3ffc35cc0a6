/*
 * Builds a Lua library that turns Lua values into JSON text and back. Encoding walks the value
 * recursively into an ordered JSON tree and then dumps it; decoding parses the text into such a
 * tree and pushes it as tables. Two metatables, shared by the functions as upvalues, mark a table
 * as object or array, so a decoded document keeps its shape when encoded again. Failures inside
 * either walk are C++ exceptions: encoding raises them as Lua errors, while decoding answers nil
 * and a message for bad text.
 */
#include "platform/lua/modules/json_module.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/lua/class_info.h"
#include "platform/text/json_text.h"

namespace engine::lua::modules {
namespace {

using Json = nlohmann::ordered_json;

// Deep enough for any real document; a cycle in a table hits it too.
constexpr int kMaxDepth = 1000;

// Upvalues of every module function.
constexpr int kObjectMeta = 1;
// These numbers follow the order in which OpenJson pushes the metatables.
constexpr int kArrayMeta = 2;

struct EncodeOptions {
  bool pretty = false;
  bool sort_keys = false;
  bool empty_table_as_array = false;
};

enum class Kind { Unmarked, Object, Array };

// The mark is the text of the metatable's __jsontype field, not the metatable's identity, so a
// script's own metatable with that field counts too. The stack is left as it was.
Kind MarkedKind(lua_State* L, int index) {
  if (!lua_getmetatable(L, index)) return Kind::Unmarked;
  lua_getfield(L, -1, "__jsontype");
  const char* type = lua_tostring(L, -1);
  Kind kind = Kind::Unmarked;
  if (type && std::strcmp(type, "object") == 0) kind = Kind::Object;
  if (type && std::strcmp(type, "array") == 0) kind = Kind::Array;
  lua_pop(L, 2);
  return kind;
}

// Answers whether the keys are exactly 1 to n. Keys are distinct, so whole keys from 1 up whose
// highest equals their count leave no gap: 1, 2, 3 gives 3 and 3, an array; 1, 2, 4 gives count 3
// but highest 4, an object. The index must be absolute, because the walk pushes onto the stack.
bool LooksLikeArray(lua_State* L, int index, const EncodeOptions& options) {
  lua_Integer count = 0;
  lua_Integer highest = 0;
  bool integers = true;
  lua_pushnil(L);
  while (lua_next(L, index) != 0) {
    // Only the value goes; the key stays on top, both for the test below and for the next
    // lua_next.
    lua_pop(L, 1);
    ++count;
    if (integers && lua_isinteger(L, -1) && lua_tointeger(L, -1) >= 1) {
      highest = std::max(highest, lua_tointeger(L, -1));
    } else {
      integers = false;
    }
  }
  if (count == 0) return options.empty_table_as_array;
  return integers && highest == count;
}

std::string KeyText(lua_State* L, int index) {
  if (lua_type(L, index) == LUA_TSTRING) {
    size_t n = 0;
    const char* s = lua_tolstring(L, index, &n);
    return {s, n};
  }
  if (lua_type(L, index) == LUA_TNUMBER) {
    lua_pushvalue(L, index);  // converting the key itself would upset lua_next
    std::string text = lua_tostring(L, -1);
    lua_pop(L, 1);
    return text;
  }
  throw std::runtime_error(std::string("cannot encode a table key of type ") + luaL_typename(L, index));
}

Json Encode(lua_State* L, int index, const EncodeOptions& options, int depth);

Json EncodeTable(lua_State* L, int index, const EncodeOptions& options, int depth) {
  if (depth > kMaxDepth) throw std::runtime_error("tables nested too deep (or a cycle)");
  // Each open level keeps a key and a value on the stack while its children are encoded, so deep
  // nesting would outgrow the default space.
  if (!lua_checkstack(L, 4)) throw std::runtime_error("out of Lua stack space");
  Kind kind = MarkedKind(L, index);
  if (kind == Kind::Unmarked) kind = LooksLikeArray(L, index, options) ? Kind::Array : Kind::Object;
  if (kind == Kind::Array) {
    Json array = Json::array();
    // A table marked as array is written by its raw length alone: entries under string keys are
    // left out, and a hole within the length becomes null.
    const auto n = static_cast<lua_Integer>(lua_rawlen(L, index));
    for (lua_Integer i = 1; i <= n; ++i) {
      lua_rawgeti(L, index, i);
      array.push_back(Encode(L, lua_gettop(L), options, depth + 1));
      lua_pop(L, 1);
    }
    return array;
  }
  // Fields are gathered first so they can be sorted; the ordered JSON object then keeps the order
  // of insertion, which without sorting is that of lua_next.
  std::vector<std::pair<std::string, Json>> fields;
  lua_pushnil(L);
  while (lua_next(L, index) != 0) {
    std::string key = KeyText(L, -2);
    fields.emplace_back(std::move(key), Encode(L, lua_gettop(L), options, depth + 1));
    lua_pop(L, 1);
  }
  if (options.sort_keys) {
    // Keys compare as text, so "10" comes before "9".
    std::sort(fields.begin(), fields.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  }
  Json object = Json::object();
  // Keys 1 and "1" both have the text "1"; the one assigned later replaces the other's value.
  for (auto& [key, value] : fields) object[key] = std::move(value);
  return object;
}

Json Encode(lua_State* L, int index, const EncodeOptions& options, int depth) {
  switch (lua_type(L, index)) {
    case LUA_TNONE:
    case LUA_TNIL: return nullptr;
    case LUA_TBOOLEAN: return lua_toboolean(L, index) != 0;
    case LUA_TNUMBER: {
      // Integers stay apart from floats in the text: 3 is written as 3, and 3.0 as 3.0.
      if (lua_isinteger(L, index)) return static_cast<int64_t>(lua_tointeger(L, index));
      const double d = lua_tonumber(L, index);
      // JSON has no such numbers, and dump would silently write null for them.
      if (!std::isfinite(d)) throw std::runtime_error("cannot encode NaN or infinity");
      return d;
    }
    case LUA_TSTRING: {
      size_t n = 0;
      const char* s = lua_tolstring(L, index, &n);
      return std::string(s, n);
    }
    case LUA_TTABLE: return EncodeTable(L, index, options, depth);
    case LUA_TLIGHTUSERDATA:
      if (lua_touserdata(L, index) == nullptr) return nullptr;  // rapidjson.null
      break;
    default: break;
  }
  throw std::runtime_error(std::string("cannot encode a value of type ") + luaL_typename(L, index));
}

bool OptionSet(lua_State* L, int options, const char* name) {
  lua_getfield(L, options, name);
  const bool set = lua_toboolean(L, -1) != 0;
  lua_pop(L, 1);
  return set;
}

int EncodeBody(lua_State* L) {
  EncodeOptions options;
  if (lua_type(L, 2) == LUA_TTABLE) {
    options.pretty = OptionSet(L, 2, "pretty");
    options.sort_keys = OptionSet(L, 2, "sort_keys");
    options.empty_table_as_array = OptionSet(L, 2, "empty_table_as_array");
  }
  const Json json = Encode(L, 1, options, 0);
  // An indent of -1 gives one compact line. Text beyond ASCII is written as it is, and invalid
  // UTF-8 is replaced instead of making dump throw.
  const std::string text = json.dump(options.pretty ? 4 : -1, ' ', false, Json::error_handler_t::replace);
  lua_pushlstring(L, text.data(), text.size());
  return 1;
}

int EncodeFn(lua_State* L) {
  const int results = detail::Guarded(L, "rapidjson.encode", [&] { return EncodeBody(L); });
  // lua_error may leave by a long jump that skips destructors, so it is called only after the
  // body's C++ objects are gone.
  return results >= 0 ? results : lua_error(L);
}

// Leaves one value on the stack for each JSON value. It reads the metatables from the running
// function's upvalues, so it must run inside a closure that carries them.
void Push(lua_State* L, const Json& json, int depth) {
  if (depth > kMaxDepth) throw std::runtime_error("document nested too deep");
  if (!lua_checkstack(L, 4)) throw std::runtime_error("out of Lua stack space");
  switch (json.type()) {
    // A nil would drop the field from its table or leave a hole in an array, so null becomes a
    // value of its own, equal to the library's "null" field.
    case Json::value_t::null: lua_pushlightuserdata(L, nullptr); break;
    case Json::value_t::boolean: lua_pushboolean(L, json.get<bool>()); break;
    case Json::value_t::number_integer: lua_pushinteger(L, json.get<int64_t>()); break;
    case Json::value_t::number_unsigned: {
      const auto u = json.get<uint64_t>();
      // 9223372036854775807 still fits a Lua integer; 9223372036854775808 becomes a float and may
      // lose digits at this size.
      if (u <= static_cast<uint64_t>(INT64_MAX)) {
        lua_pushinteger(L, static_cast<lua_Integer>(u));
      } else {
        lua_pushnumber(L, static_cast<lua_Number>(u));
      }
      break;
    }
    case Json::value_t::number_float: lua_pushnumber(L, json.get<double>()); break;
    case Json::value_t::string: {
      const auto& s = json.get_ref<const std::string&>();
      lua_pushlstring(L, s.data(), s.size());
      break;
    }
    case Json::value_t::array: {
      lua_createtable(L, static_cast<int>(json.size()), 0);
      // The mark lets an empty array encode as [] again, whatever empty_table_as_array says.
      lua_pushvalue(L, lua_upvalueindex(kArrayMeta));
      lua_setmetatable(L, -2);
      lua_Integer i = 1;
      for (const auto& element : json) {
        Push(L, element, depth + 1);
        lua_rawseti(L, -2, i++);
      }
      break;
    }
    case Json::value_t::object: {
      lua_createtable(L, 0, static_cast<int>(json.size()));
      lua_pushvalue(L, lua_upvalueindex(kObjectMeta));
      lua_setmetatable(L, -2);
      for (const auto& [key, value] : json.items()) {
        lua_pushlstring(L, key.data(), key.size());
        Push(L, value, depth + 1);
        lua_rawset(L, -3);
      }
      break;
    }
    default: lua_pushnil(L); break;
  }
}

int DecodeBody(lua_State* L) {
  size_t n = 0;
  const char* text = lua_tolstring(L, 1, &n);
  // Thrown outside the try block, so a missing text raises a Lua error instead of answering nil
  // and a message.
  if (!text) throw std::runtime_error("text expected");
  const int top = lua_gettop(L);
  try {
    const Json json = ParseJsonText<Json>({text, n});
    Push(L, json, 0);
    return 1;
  } catch (const std::exception& e) {
    // A failure midway through Push leaves half-built tables on the stack; they are dropped before
    // the two results.
    lua_settop(L, top);
    lua_pushnil(L);
    lua_pushstring(L, e.what());
    return 2;
  }
}

int DecodeFn(lua_State* L) {
  const int results = detail::Guarded(L, "rapidjson.decode", [&] { return DecodeBody(L); });
  return results >= 0 ? results : lua_error(L);
}

int Mark(lua_State* L, int meta) {
  if (lua_isnoneornil(L, 1)) {
    // Clearing the stack puts the new table at index 1, where the rest of the function expects it.
    lua_settop(L, 0);
    lua_newtable(L);
  }
  luaL_checktype(L, 1, LUA_TTABLE);
  lua_settop(L, 1);
  lua_pushvalue(L, lua_upvalueindex(meta));
  // Marks the caller's own table, not a copy, and replaces any metatable it had.
  lua_setmetatable(L, 1);
  return 1;
}

int ObjectFn(lua_State* L) { return Mark(L, kObjectMeta); }
int ArrayFn(lua_State* L) { return Mark(L, kArrayMeta); }
int IsObjectFn(lua_State* L) {
  // Only the mark counts: an unmarked table answers false even if it would encode as an object.
  lua_pushboolean(L, lua_type(L, 1) == LUA_TTABLE && MarkedKind(L, 1) == Kind::Object);
  return 1;
}
int IsArrayFn(lua_State* L) {
  lua_pushboolean(L, lua_type(L, 1) == LUA_TTABLE && MarkedKind(L, 1) == Kind::Array);
  return 1;
}

void PushKindMetatable(lua_State* L, const char* kind) {
  lua_createtable(L, 0, 1);
  lua_pushstring(L, kind);
  lua_setfield(L, -2, "__jsontype");
}

}  // namespace

int OpenJson(lua_State* L) {
  static const luaL_Reg kFunctions[] = {{"encode", EncodeFn},     {"decode", DecodeFn},
                                        {"object", ObjectFn},     {"array", ArrayFn},
                                        {"isobject", IsObjectFn}, {"isarray", IsArrayFn},
                                        {nullptr, nullptr}};
  lua_newtable(L);
  PushKindMetatable(L, "object");
  PushKindMetatable(L, "array");
  // Gives every function both metatables as upvalues and pops them, which leaves the library table
  // on top for the "null" field.
  luaL_setfuncs(L, kFunctions, 2);
  lua_pushlightuserdata(L, nullptr);
  lua_setfield(L, -2, "null");
  return 1;
}

}  // namespace engine::lua::modules
