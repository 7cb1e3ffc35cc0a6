// native.members(fullName): what a bound class offers the scripts, for tools
// and tests that check the script surface without an instance at hand.
// Answers two tables, name -> kind: the instance members along the base
// chain ("method", "property", "event") and the class table's own
// ("static", "property", "event", "ctor"); nil for a name no class has.
#pragma once

#include <lua.hpp>

namespace engine::lua::detail {

int NativeMembers(lua_State* L);

}  // namespace engine::lua::detail
