// A level's 3D fish path records as the scripts see them: plain tables with
// the records' field names (points under "Datas"; vectors as arrays
// {x, y, z}). Reading a table back, absent fields keep their defaults.
#pragma once

#include <array>

#include "fishing/path/fishing_data.h"
#include "platform/lua/lua_stack.h"

namespace engine::lua {

namespace detail {

// Expects the target table on top of the stack. The push moves it to -2, where lua_setfield finds
// it, and that call pops the value, so the table is on top again for the next field.
template <class V>
void SetField(lua_State* L, const char* name, const V& value) {
  Stack<V>::Push(L, value);
  lua_setfield(L, -2, name);
}

// Reads table field `name` into `out` when present.
template <class V>
void ReadField(lua_State* L, int table, const char* name, V& out) {
  lua_getfield(L, table, name);
  // A nil leaves `out` alone, which is how a record's default survives. The pop below is needed
  // for nil too, since lua_getfield pushes in both cases.
  if (!lua_isnil(L, -1)) out = Stack<V>::Get(L, -1);
  lua_pop(L, 1);
}

inline void SetVector(lua_State* L, const char* name, const glm::vec3& v) {
  SetField(L, name, std::vector<float>{v.x, v.y, v.z});
}

inline void ReadVector(lua_State* L, int table, const char* name, glm::vec3& out) {
  std::vector<float> v;
  ReadField(L, table, name, v);
  // An absent field leaves `v` empty and the default in place. Two or four numbers are an error
  // that names the field, not a partly filled vector.
  if (v.empty()) return;
  if (v.size() != 3) throw ArgError(std::string(name) + ": three numbers expected");
  out = {v[0], v[1], v[2]};
}

}  // namespace detail

// Converts one path point by value: Push builds a new table and Get a new record, so a script's
// edits to its table reach C++ only when the table is handed back. A field has to use the same
// string in Get and Push to survive the round trip.
template <>
struct Stack<UnusedInScript::Fishing3DData> {
  static constexpr const char* kName = "table";
  static bool Is(lua_State* L, int i) { return lua_type(L, i) == LUA_TTABLE; }
  static UnusedInScript::Fishing3DData Get(lua_State* L, int i) {
    if (!Is(L, i)) detail::ThrowMismatch(L, i, kName);
    // A negative index counts from the top, so it is made absolute before fields are pushed and
    // popped.
    const int t = lua_absindex(L, i);
    UnusedInScript::Fishing3DData d;
    detail::ReadVector(L, t, "WayPoint", d.WayPoint);
    detail::ReadVector(L, t, "Rotation", d.Rotation);
    detail::ReadVector(L, t, "Scale", d.Scale);
    detail::ReadField(L, t, "Velocity", d.Velocity);
    detail::ReadField(L, t, "AnimationName", d.AnimationName);
    detail::ReadField(L, t, "Duration", d.Duration);
    detail::ReadField(L, t, "StaySec", d.StaySec);
    return d;
  }
  static void Push(lua_State* L, const UnusedInScript::Fishing3DData& d) {
    // The 7 reserves room for the fields set below. It is only a size hint; a further field would
    // still fit.
    lua_createtable(L, 0, 7);
    detail::SetVector(L, "WayPoint", d.WayPoint);
    detail::SetVector(L, "Rotation", d.Rotation);
    detail::SetVector(L, "Scale", d.Scale);
    detail::SetField(L, "Velocity", d.Velocity);
    detail::SetField(L, "AnimationName", d.AnimationName);
    detail::SetField(L, "Duration", d.Duration);
    detail::SetField(L, "StaySec", d.StaySec);
  }
};

// Converts a whole path record. Its points in "Datas" rely on the point conversion above, which
// has to be declared before this one first uses it.
template <>
struct Stack<UnusedInScript::Fishing3DDatas> {
  static constexpr const char* kName = "table";
  static bool Is(lua_State* L, int i) { return lua_type(L, i) == LUA_TTABLE; }
  static UnusedInScript::Fishing3DDatas Get(lua_State* L, int i) {
    if (!Is(L, i)) detail::ThrowMismatch(L, i, kName);
    const int t = lua_absindex(L, i);
    UnusedInScript::Fishing3DDatas d;
    detail::ReadField(L, t, "ID", d.ID);
    detail::ReadField(L, t, "Desc", d.Desc);
    detail::ReadField(L, t, "Duration", d.Duration);
    detail::ReadField(L, t, "MoveRadius", d.MoveRadius);
    detail::ReadField(L, t, "RandomPointCount", d.RandomPointCount);
    detail::ReadField(L, t, "RealDuration", d.RealDuration);
    detail::ReadField(L, t, "Datas", d.Datas);
    return d;
  }
  static void Push(lua_State* L, const UnusedInScript::Fishing3DDatas& d) {
    lua_createtable(L, 0, 7);
    detail::SetField(L, "ID", d.ID);
    detail::SetField(L, "Desc", d.Desc);
    detail::SetField(L, "Duration", d.Duration);
    detail::SetField(L, "MoveRadius", d.MoveRadius);
    detail::SetField(L, "RandomPointCount", d.RandomPointCount);
    detail::SetField(L, "RealDuration", d.RealDuration);
    detail::SetField(L, "Datas", d.Datas);
  }
};

}  // namespace engine::lua
