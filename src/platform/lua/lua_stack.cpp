/*
 * Words the failures of typed reads: a misfit becomes an exception, and a read that native code
 * asked for becomes a console warning.
 */
#include "platform/lua/lua_stack.h"

#include <string>

#include "platform/console/console.h"

namespace engine::lua::detail {

const char* TypeNameAt(lua_State* L, int index) {
  if (const ObjectBox* box = ToBox(L, index)) return ClassName(box->cls);
  return luaL_typename(L, index);
}

void ThrowMismatch(lua_State* L, int index, const char* expected) {
  // A number read as a string gives "string expected, got number".
  throw ArgError(std::string(expected) + " expected, got " + TypeNameAt(L, index));
}

void LogReadFailure(std::string_view what, std::string_view why) {
  Console::Warning("Lua " + std::string(what) + " ignored: " + std::string(why));
}

}  // namespace engine::lua::detail
