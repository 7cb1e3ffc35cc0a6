// The scripts' "md5" module over OpenSSL:
//   md5.sum(bytes)     -> the 16 raw digest bytes
//   md5.sumhexa(bytes) -> the digest as 32 lower-case hexadecimal digits
#pragma once

#include <lua.hpp>

namespace engine::lua::modules {

int OpenMd5(lua_State* L);

}  // namespace engine::lua::modules
