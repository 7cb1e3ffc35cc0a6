#include "platform/lua/modules/md5_module.h"

#include <openssl/evp.h>

namespace engine::lua::modules {
namespace {

// False only when OpenSSL fails, which leaves nothing to answer.
bool Digest(lua_State* L, unsigned char (&out)[EVP_MAX_MD_SIZE]) {
  size_t length = 0;
  const char* data = luaL_checklstring(L, 1, &length);
  unsigned int size = 0;
  return EVP_Digest(data, length, out, &size, EVP_md5(), nullptr) == 1 && size == 16;
}

int Sum(lua_State* L) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  if (!Digest(L, digest)) return luaL_error(L, "md5: the digest failed");
  lua_pushlstring(L, reinterpret_cast<const char*>(digest), 16);
  return 1;
}

int SumHexa(lua_State* L) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  if (!Digest(L, digest)) return luaL_error(L, "md5: the digest failed");
  static const char kHex[] = "0123456789abcdef";
  char text[32];
  for (int i = 0; i < 16; ++i) {
    text[2 * i] = kHex[digest[i] >> 4];
    text[2 * i + 1] = kHex[digest[i] & 0xf];
  }
  lua_pushlstring(L, text, sizeof text);
  return 1;
}

}  // namespace

int OpenMd5(lua_State* L) {
  static const luaL_Reg kFunctions[] = {{"sum", Sum}, {"sumhexa", SumHexa}, {nullptr, nullptr}};
  luaL_newlib(L, kFunctions);
  return 1;
}

}  // namespace engine::lua::modules
