// How native objects live on the Lua side: a userdata per object and
// environment, holding the object's weak reference and its bound class.
//
// The same object always maps to the same userdata within an environment (a
// weak-valued cache keyed by slot and generation), so identity compares work
// and a user value attached to it stays. The userdata outlives the object:
// member access then fails with a Lua error naming the class.
#pragma once

#include <lua.hpp>

#include <cstdint>

#include "platform/object/object.h"

namespace engine::lua::detail {

struct ClassInfo;

// The bound class of T, set by Bind<T>; null for a type that is not bound.
template <class T>
inline ClassInfo* class_of = nullptr;

struct ObjectBox {
  static constexpr uint32_t kMagic = 0x4e4f584fu;
  uint32_t magic = kMagic;
  bool owned = false;  // made by a bound constructor: the userdata deletes it
  const ClassInfo* cls = nullptr;
  ObjectRef ref;
};

// The object userdata at `index`, or null for any other value.
inline ObjectBox* ToBox(lua_State* L, int index) {
  if (lua_type(L, index) != LUA_TUSERDATA || lua_rawlen(L, index) != sizeof(ObjectBox)) return nullptr;
  auto* box = static_cast<ObjectBox*>(lua_touserdata(L, index));
  return box->magic == ObjectBox::kMagic ? box : nullptr;
}

// Pushes the object's userdata (nil for null). Its class is the bound class
// of the object's dynamic type, else `static_class`, else the root class.
void PushObject(lua_State* L, Object* object, const ClassInfo* static_class);
// Marks the userdata on top as the owner of its object.
void SetOwned(lua_State* L);

bool IsA(const ClassInfo* cls, const ClassInfo* base);
const char* ClassName(const ClassInfo* cls);

}  // namespace engine::lua::detail
