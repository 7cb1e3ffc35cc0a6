/*
 * Writes and opens enciphered module files. Both directions take the key word from the last piece
 * of the module path, so Make for "a.b.c" and Open for "a/b/c" both arrive at "c".
 */
#include "scripting/cache/lua_module_file.h"

#include <algorithm>

#include "core/crypto/encrypt_config.h"

std::string LuaModuleFile::RelativePath(std::string_view moduleName) {
  std::string rel(moduleName);
  std::replace(rel.begin(), rel.end(), '.', '/');
  return rel;
}

std::string LuaModuleFile::PurposeWord(std::string_view rel) {
  std::string path(rel);
  std::replace(path.begin(), path.end(), '\\', '/');
  const auto slash = path.rfind('/');
  // A path without a slash is its own last piece; one that ends in a slash gives an empty word.
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

engine::Bytes LuaModuleFile::Make(engine::ByteView chunk, std::string_view moduleName) {
  return EncryptConfig::Encrypt(chunk, PurposeWord(RelativePath(moduleName)));
}

std::optional<std::string> LuaModuleFile::Open(engine::ByteView file, std::string_view rel) {
  auto plain = EncryptConfig::Decrypt(file, PurposeWord(rel));
  if (!plain) return std::nullopt;
  return std::string(plain->begin(), plain->end());
}
