/*
 * Looks a name up in the asset type registry and, when nothing matches, warns with the caller's
 * label `where`.
 */
#include "resources/lua/asset_type_name.h"

#include "platform/console/console.h"

namespace nox {

const engine::AssetType* ScriptAssetType(const std::string& name, const char* where) {
  const engine::AssetType* type = engine::AssetTypes::Find(name);
  if (!type) engine::Console::Warning(std::string(where) + ": no asset type is named '" + name + "'");
  return type;
}

}  // namespace nox
