// 3D path records as the scripts see them inside a level asset: plain tables
// with the records' field names, vectors as {x, y, z}. They cross by value
// (a script never holds a native record); a missing key keeps the record's
// default, and a read recomputes the durations as the file readers do.
#pragma once

#include <glm/vec3.hpp>
#include <string>

#include "fishing/path/fishing_data.h"
#include "platform/lua/lua_stack.h"

namespace engine::lua {
namespace detail {

inline void PushVector(lua_State *L, const glm::vec3 &v) {
  lua_createtable(L, 0, 3);
  SetTableField(L, "x", v.x);
  SetTableField(L, "y", v.y);
  SetTableField(L, "z", v.z);
}

// Reads field `name` of the table at `t` into `out` when present.
template <class V>
void ReadField(lua_State *L, int t, const char *name, V &out) {
  if (lua_getfield(L, t, name) != LUA_TNIL) out = Stack<V>::Get(L, -1);
  lua_pop(L, 1);
}

inline void ReadVector(lua_State *L, int t, const char *name, glm::vec3 &out) {
  if (lua_getfield(L, t, name) == LUA_TTABLE) {
    const int v = lua_absindex(L, -1);
    ReadField(L, v, "x", out.x);
    ReadField(L, v, "y", out.y);
    ReadField(L, v, "z", out.z);
  } else if (!lua_isnil(L, -1)) {
    ThrowMismatch(L, -1, "table");
  }
  lua_pop(L, 1);
}

inline void SetVectorField(lua_State *L, const char *name, const glm::vec3 &value) {
  PushVector(L, value);
  lua_setfield(L, -2, name);
}

// What both records share as the scripts see them: a plain table.
struct RecordTableStack {
  static constexpr const char *kName = "table";
  static bool Is(lua_State *L, int i) { return lua_type(L, i) == LUA_TTABLE; }
  // The absolute index of the record's table at `i`; anything else is refused.
  static int TableAt(lua_State *L, int i) {
    if (!Is(L, i)) ThrowMismatch(L, i, kName);
    return lua_absindex(L, i);
  }
};

}  // namespace detail

template <>
struct Stack<UnusedInScript::Fishing3DData> : detail::RecordTableStack {
  static UnusedInScript::Fishing3DData Get(lua_State *L, int i) {
    const int t = TableAt(L, i);
    UnusedInScript::Fishing3DData p;
    detail::ReadVector(L, t, "WayPoint", p.WayPoint);
    detail::ReadVector(L, t, "Rotation", p.Rotation);
    detail::ReadVector(L, t, "Scale", p.Scale);
    detail::ReadField(L, t, "Velocity", p.Velocity);
    detail::ReadField(L, t, "AnimationName", p.AnimationName);
    detail::ReadField(L, t, "Duration", p.Duration);
    detail::ReadField(L, t, "StaySec", p.StaySec);
    return p;
  }
  static void Push(lua_State *L, const UnusedInScript::Fishing3DData &p) {
    lua_createtable(L, 0, 7);
    detail::SetVectorField(L, "WayPoint", p.WayPoint);
    detail::SetVectorField(L, "Rotation", p.Rotation);
    detail::SetVectorField(L, "Scale", p.Scale);
    SetTableField(L, "Velocity", p.Velocity);
    SetTableField(L, "Duration", p.Duration);
    SetTableField(L, "StaySec", p.StaySec);
    SetTableField(L, "AnimationName", p.AnimationName);
  }
};

template <>
struct Stack<UnusedInScript::Fishing3DDatas> : detail::RecordTableStack {
  static UnusedInScript::Fishing3DDatas Get(lua_State *L, int i) {
    const int t = TableAt(L, i);
    UnusedInScript::Fishing3DDatas d;
    detail::ReadField(L, t, "ID", d.ID);
    detail::ReadField(L, t, "Desc", d.Desc);
    detail::ReadField(L, t, "Duration", d.Duration);
    detail::ReadField(L, t, "MoveRadius", d.MoveRadius);
    detail::ReadField(L, t, "RandomPointCount", d.RandomPointCount);
    detail::ReadField(L, t, "Datas", d.Datas);
    d.UpdateDuration();
    return d;
  }
  static void Push(lua_State *L, const UnusedInScript::Fishing3DDatas &d) {
    lua_createtable(L, 0, 7);
    SetTableField(L, "ID", d.ID);
    SetTableField(L, "Desc", d.Desc);
    SetTableField(L, "Duration", d.Duration);
    SetTableField(L, "MoveRadius", d.MoveRadius);
    SetTableField(L, "RealDuration", d.RealDuration);
    SetTableField(L, "RandomPointCount", d.RandomPointCount);
    SetTableField(L, "Datas", d.Datas);
  }
};

}  // namespace engine::lua
