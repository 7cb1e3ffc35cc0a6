// Entry maps as the scripts read them: a table name -> entry. The entries stay
// native (their owner keeps them); the table is made per read.
#pragma once

#include <map>
#include <string>

#include "resources/catalogue/ordered_map.h"
#include "update/manifest/version_update_info.h"

inline std::map<std::string, VersionUpdateInfo*> ScriptInfos(const nox::OrderedMap<VersionUpdateInfoPtr>& infos) {
  std::map<std::string, VersionUpdateInfo*> out;
  for (const auto& [name, info] : infos) out.emplace(name, info.get());
  return out;
}
