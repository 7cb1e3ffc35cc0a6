// A Lua module file: the module path ("a/b/c" for module a.b.c) followed by
// ".luac.bytes" below a source folder. It holds the envelope's magic header
// and the chunk enciphered under the key of the module's own file name (the
// last path piece), so files cannot be swapped between modules unnoticed.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/codec/bytes.h"

class LuaModuleFile {
 public:
  static constexpr std::string_view kEnding = ".luac.bytes";

  // The dotted module name with every "." replaced by "/".
  static std::string RelativePath(std::string_view moduleName);
  // The last "/"-separated piece of `rel` (backslashes read as "/").
  static std::string PurposeWord(std::string_view rel);

  // The whole file for `chunk` (Lua source or precompiled) of `moduleName`.
  static engine::Bytes Make(engine::ByteView chunk, std::string_view moduleName);
  // The chunk of a file found at `rel`; none (logged) when it does not decipher.
  static std::optional<std::string> Open(engine::ByteView file, std::string_view rel);
};
