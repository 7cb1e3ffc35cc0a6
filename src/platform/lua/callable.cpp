/*
 * Throws the binding layer's error messages from plain functions shared by the templates, so a
 * misfit call unwinds as a C++ exception until a trampoline converts it.
 */
#include "platform/lua/callable.h"

#include <stdexcept>
#include <string>

namespace engine::lua::detail {

void ThrowDestroyed(const ClassInfo* cls) {
  throw std::runtime_error(std::string("the ") + ClassName(cls) + " object has been destroyed");
}

void ThrowBadArgument(int index, const char* why) {
  throw ArgError("bad argument #" + std::to_string(index) + " (" + why + ")");
}

void ThrowNoSelf() { throw ArgError("bad self (a native object of this class expected; call it with ':')"); }

}  // namespace engine::lua::detail
