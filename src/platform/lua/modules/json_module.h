// The scripts' "rapidjson" module over nlohmann-json:
//   rapidjson.encode(value [, {pretty=, sort_keys=, empty_table_as_array=}]) -> text
//   rapidjson.decode(text) -> value, or nil and the parse error
//   rapidjson.null                      the JSON null (decoded nulls are this, not nil)
//   rapidjson.object([t]), rapidjson.array([t])   mark a table's JSON kind
//   rapidjson.isobject(t), rapidjson.isarray(t)
// Decoded objects and arrays carry their kind, so an empty one encodes back
// as it came. An unmarked table is an array when its keys are exactly 1..n
// (n > 0), else an object (number keys written as text); an empty unmarked
// table is an object unless `empty_table_as_array` is set. Integers stay
// integers both ways.
#pragma once

#include <lua.hpp>

namespace engine::lua::modules {

int OpenJson(lua_State* L);

}  // namespace engine::lua::modules
