/*
 * Looks a registered class up by its full name and fills two fresh tables from its maps. Instance
 * names are gathered from the class up through its bases, where the first entry for a name stays.
 * The second table covers the class alone, and there later writes replace earlier ones.
 */
#include "platform/lua/class_members.h"

#include <cstring>

#include "platform/lua/class_info.h"

namespace engine::lua::detail {
namespace {

const char* KindOf(const MemberInfo& member) {
  return member.kind == MemberInfo::Kind::Event ? "event" : "property";
}

const ClassInfo* FindByName(const char* name) {
  for (const auto& cls : Registry::Instance().classes()) {
    if (!cls->full_name.empty() && std::strcmp(cls->full_name.c_str(), name) == 0) return cls.get();
  }
  return nullptr;
}

}  // namespace

int NativeMembers(lua_State* L) {
  const char* name = luaL_checkstring(L, 1);
  const ClassInfo* cls = FindByName(name);
  if (!cls) {
    lua_pushnil(L);
    return 1;
  }
  lua_newtable(L);
  // Derived members hide their bases' of the same name.
  for (const ClassInfo* c = cls; c; c = c->base) {
    // Methods go in before members, so a name that one class has in both reads "method".
    for (const auto& [member, fn] : c->methods) {
      if (lua_getfield(L, -1, member.c_str()) == LUA_TNIL) {
        lua_pushstring(L, "method");
        // The table sits at -3 here, beneath the looked-up nil and the kind.
        lua_setfield(L, -3, member.c_str());
      }
      lua_pop(L, 1);
    }
    for (const auto& [member, info] : c->members) {
      if (lua_getfield(L, -1, member.c_str()) == LUA_TNIL) {
        lua_pushstring(L, KindOf(*info));
        lua_setfield(L, -3, member.c_str());
      }
      lua_pop(L, 1);
    }
  }
  lua_newtable(L);
  for (const auto& [member, fn] : cls->statics) {
    lua_pushstring(L, "static");
    lua_setfield(L, -2, member.c_str());
  }
  for (const auto& [member, info] : cls->static_members) {
    lua_pushstring(L, KindOf(*info));
    lua_setfield(L, -2, member.c_str());
  }
  if (cls->constructor) {
    lua_pushstring(L, "ctor");
    lua_setfield(L, -2, "New");
  }
  return 2;
}

}  // namespace engine::lua::detail
