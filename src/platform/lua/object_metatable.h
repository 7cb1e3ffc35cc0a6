// The Lua side of bound classes inside one environment: instance metatables
// (made on first use), event proxies, the global class tables and the
// "native" helper table.
#pragma once

#include <lua.hpp>

#include "platform/object/object.h"

namespace engine::lua::detail {

class MemberInfo;
struct ClassInfo;

lua_Integer ObjectKey(const ObjectRef& ref);
void PushInstanceMetatable(lua_State* L, const ClassInfo* cls);
// `obj.OnX` reads as a proxy with :Add(fn) and :Remove(fn); `ref` is unused
// for static events.
void PushEventProxy(lua_State* L, const MemberInfo* event, const ObjectRef& ref);
// Makes the per-environment tables and installs every registered class as
// nested global tables by its full name.
void InstallBindings(lua_State* L);

}  // namespace engine::lua::detail
