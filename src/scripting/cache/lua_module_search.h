// The road from a dotted module name to the bytes of its chunk, shared by the
// loader strategies of both resource facades.
//
// Bundle mode: the script cache, then the module file in the writable source
// folder, else in the shipped copy (a blocking read with one retry);
// `ResourceLoaderConfig::UseLuaCache` false puts the module files first.
// Loose files (editor): "<RootPath>/a/b/c.lua.txt", else ".luac.bytes" there.
// Module names come from scripts: a name whose path would leave its source
// folder is refused and logged.
#pragma once

#include <optional>
#include <string>

class LuaModuleSearch {
 public:
  // The bundle-mode loader; leaves the name as it came.
  static std::optional<std::string> LoadBundled(const std::string& name);
  static std::optional<std::string> LoadFromCache(const std::string& name);
  static std::optional<std::string> LoadFromFile(const std::string& name);
  // The loose-file loader; replaces the name by its slash form, under which
  // the chunk is compiled.
  static std::optional<std::string> LoadLoose(std::string& name);

  // A module file in the writable folder, or a chunk already in the script
  // cache; neither the shipped copy nor unread archives are consulted.
  static bool ExistsBundled(const std::string& name);
  static bool ExistsLoose(std::string& name);
};
