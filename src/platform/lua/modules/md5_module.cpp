/*
 * Hashes the string argument of a Lua call with MD5 and returns the digest raw or as lower-case
 * hex. Both functions take their bytes from one helper that goes by length, so embedded zero bytes
 * are hashed too.
 */
#include "platform/lua/modules/md5_module.h"

#include <string_view>

#include "platform/codec/digest.h"

namespace engine::lua::modules {
namespace {

Bytes Md5Of(lua_State* L) {
  size_t length = 0;
  const char* data = luaL_checklstring(L, 1, &length);
  return Digest::Of(DigestKind::Md5, AsBytes(std::string_view(data, length)));
}

int Sum(lua_State* L) {
  const Bytes digest = Md5Of(L);
  lua_pushlstring(L, reinterpret_cast<const char*>(digest.data()), digest.size());
  return 1;
}

int SumHexa(lua_State* L) {
  const std::string text = HexLower(Md5Of(L));
  lua_pushlstring(L, text.data(), text.size());
  return 1;
}

}  // namespace

int OpenMd5(lua_State* L) {
  static const luaL_Reg kFunctions[] = {{"sum", Sum}, {"sumhexa", SumHexa}, {nullptr, nullptr}};
  luaL_newlib(L, kFunctions);
  return 1;
}

}  // namespace engine::lua::modules
