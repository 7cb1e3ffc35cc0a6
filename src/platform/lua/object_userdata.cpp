/*
 * Gives each native object one userdata per Lua environment and routes script reads and writes
 * through it. PushObject looks in the environment's cache and, on a miss, boxes the object's weak
 * reference and attaches its class's metatable, built on first use. The index metamethods look a
 * key up in one flattened member table: a light userdata there leads to a native property or
 * event, a function is a bound method, and a missing key falls through to the table held as the
 * userdata's user value.
 */
#include "platform/lua/object_userdata.h"

#include <new>
#include <string>
#include <vector>

#include "platform/lua/class_info.h"
#include "platform/lua/env_state.h"
#include "platform/lua/lua_stack.h"
#include "platform/lua/object_metatable.h"

namespace engine::lua::detail {
namespace {

// The object userdata at index 1 of a metamethod of ours. The magic check
// only guards against the debug library handing the metamethod other values.
ObjectBox* SelfBox(lua_State* L) {
  auto* box = static_cast<ObjectBox*>(lua_touserdata(L, 1));
  if (!box || box->magic != ObjectBox::kMagic) throw ArgError("native object expected");
  return box;
}

// Reads or writes a property of the object at index 1; throws when it is gone.
int ReadMember(lua_State* L, const MemberInfo& member) {
  ObjectBox* box = SelfBox(L);
  Object* self = box->ref.Get();
  if (!self) throw std::runtime_error(std::string("the ") + ClassName(box->cls) + " object has been destroyed");
  if (member.kind == MemberInfo::Kind::Event) {
    PushEventProxy(L, &member, box->ref);
  } else {
    member.Get(L, self);
  }
  return 1;
}

int WriteMember(lua_State* L, const MemberInfo& member) {
  ObjectBox* box = SelfBox(L);
  Object* self = box->ref.Get();
  if (!self) throw std::runtime_error(std::string("the ") + ClassName(box->cls) + " object has been destroyed");
  member.Set(L, self, 3);
  return 0;
}

// Class members first (methods, properties, events), then the user value.
// Written without C++ locals: the user value's own metamethods may raise.
int InstanceIndex(lua_State* L) {
  lua_pushvalue(L, 2);
  const int type = lua_rawget(L, lua_upvalueindex(1));
  if (type == LUA_TLIGHTUSERDATA) {
    const auto* member = static_cast<const MemberInfo*>(lua_touserdata(L, -1));
    // Member access may throw C++ exceptions, so it runs inside Guarded; a negative result becomes
    // a Lua error only out here, once the lambda has returned.
    const int results = Guarded(L, member->name, [&] { return ReadMember(L, *member); });
    return results >= 0 ? results : lua_error(L);
  }
  // Anything else but nil is a bound method, returned as it stands, so a key in the user value
  // cannot hide it.
  if (type != LUA_TNIL) return 1;
  lua_pop(L, 1);
  if (lua_getiuservalue(L, 1, 1) == LUA_TTABLE) {
    lua_pushvalue(L, 2);
    lua_gettable(L, -2);
    return 1;
  }
  lua_pushnil(L);
  return 1;
}

int InstanceNewIndex(lua_State* L) {
  lua_pushvalue(L, 2);
  const int type = lua_rawget(L, lua_upvalueindex(1));
  if (type == LUA_TLIGHTUSERDATA) {
    const auto* member = static_cast<const MemberInfo*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    const int results = Guarded(L, member->name, [&] { return WriteMember(L, *member); });
    return results >= 0 ? results : lua_error(L);
  }
  const ObjectBox* box = ToBox(L, 1);
  const char* cls = box ? ClassName(box->cls) : "object";
  if (type != LUA_TNIL) {
    return luaL_error(L, "%s.%s is a method and cannot be assigned", cls, luaL_tolstring(L, 2, nullptr));
  }
  lua_pop(L, 1);
  if (lua_getiuservalue(L, 1, 1) == LUA_TTABLE) {
    lua_pushvalue(L, 2);
    lua_pushvalue(L, 3);
    lua_settable(L, -3);
    return 0;
  }
  return luaL_error(L, "%s has no member '%s'", cls, luaL_tolstring(L, 2, nullptr));
}

int InstanceToString(lua_State* L) {
  const ObjectBox* box = ToBox(L, 1);
  if (!box) return luaL_argerror(L, 1, "native object expected");
  if (box->ref.Get()) {
    lua_pushfstring(L, "%s: %p", ClassName(box->cls), lua_topointer(L, 1));
  } else {
    lua_pushfstring(L, "%s: destroyed", ClassName(box->cls));
  }
  return 1;
}

int InstanceGc(lua_State* L) {
  ObjectBox* box = ToBox(L, 1);
  if (box && box->owned) {
    // Clearing the flag first means a second run deletes nothing; if the object is already gone,
    // Get yields null and the delete has no effect.
    box->owned = false;
    delete box->ref.Get();
  }
  return 0;
}

// The chain from the root class down to `cls`, so that derived members
// replace inherited ones of the same name.
std::vector<const ClassInfo*> Chain(const ClassInfo* cls) {
  std::vector<const ClassInfo*> chain;
  for (; cls; cls = cls->base) chain.insert(chain.begin(), cls);
  return chain;
}

void BuildInstanceMetatable(lua_State* L, const ClassInfo* cls) {
  lua_createtable(L, 0, 6);
  lua_newtable(L);  // members
  for (const ClassInfo* c : Chain(cls)) {
    // Methods go in as functions and members as light userdata, the type the metamethods branch
    // on. Within one class a member overwrites a method of the same name.
    for (const auto& [name, fn] : c->methods) {
      PushFunction(L, *fn);
      lua_setfield(L, -2, name.c_str());
    }
    for (const auto& [name, member] : c->members) {
      lua_pushlightuserdata(L, member.get());
      lua_setfield(L, -2, name.c_str());
    }
  }
  // One table serves both closures: this copy becomes the upvalue of __index, the original that of
  // __newindex.
  lua_pushvalue(L, -1);
  lua_pushcclosure(L, InstanceIndex, 1);
  lua_setfield(L, -3, "__index");
  lua_pushcclosure(L, InstanceNewIndex, 1);
  lua_setfield(L, -2, "__newindex");
  lua_pushcfunction(L, InstanceToString);
  lua_setfield(L, -2, "__tostring");
  lua_pushcfunction(L, InstanceGc);
  lua_setfield(L, -2, "__gc");
  lua_pushstring(L, ClassName(cls));
  lua_setfield(L, -2, "__name");
  // With false here, getmetatable in a script returns false and setmetatable raises an error.
  lua_pushboolean(L, 0);
  lua_setfield(L, -2, "__metatable");
}

}  // namespace

lua_Integer ObjectKey(const ObjectRef& ref) {
  // Slot 2 with generation 5 gives 2 * 2^32 + 5 = 8589934597, so a reused slot with a new
  // generation gets a new key.
  return static_cast<lua_Integer>((static_cast<uint64_t>(ref.slot) << 32) | ref.generation);
}

void PushInstanceMetatable(lua_State* L, const ClassInfo* cls) {
  EnvState* state = EnvState::From(L);
  auto& refs = state->class_metatables;
  // Class ids index this vector: id 4 on an empty one grows it to five entries, the unbuilt ones
  // holding LUA_NOREF.
  if (refs.size() <= static_cast<size_t>(cls->id)) refs.resize(static_cast<size_t>(cls->id) + 1, LUA_NOREF);
  int& ref = refs[static_cast<size_t>(cls->id)];
  if (ref == LUA_NOREF) {
    BuildInstanceMetatable(L, cls);
    lua_pushvalue(L, -1);
    ref = luaL_ref(L, LUA_REGISTRYINDEX);
    return;
  }
  lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
}

void PushObject(lua_State* L, Object* object, const ClassInfo* static_class) {
  if (!object) {
    lua_pushnil(L);
    return;
  }
  EnvState* state = EnvState::From(L);
  const ObjectRef ref = object->Ref();
  const lua_Integer key = ObjectKey(ref);
  lua_rawgeti(L, LUA_REGISTRYINDEX, state->object_cache);
  // A hit ignores static_class: the first push settled the class for as long as this userdata
  // stays cached.
  if (lua_rawgeti(L, -1, key) == LUA_TUSERDATA) {
    lua_remove(L, -2);
    return;
  }
  lua_pop(L, 1);
  Registry& registry = Registry::Instance();
  const ClassInfo* cls = registry.Find(typeid(*object));
  if (!cls) cls = static_class ? static_class : registry.Root();
  // The box is constructed before the metatable is attached, so __gc cannot meet raw memory. The
  // single user value slot is the one the index metamethods read.
  auto* box = new (lua_newuserdatauv(L, sizeof(ObjectBox), 1)) ObjectBox{};
  box->cls = cls;
  box->ref = ref;
  PushInstanceMetatable(L, cls);
  lua_setmetatable(L, -2);
  lua_pushvalue(L, -1);
  lua_rawseti(L, -3, key);
  lua_remove(L, -2);
}

void SetOwned(lua_State* L) {
  if (ObjectBox* box = ToBox(L, -1)) box->owned = true;
}

}  // namespace engine::lua::detail
