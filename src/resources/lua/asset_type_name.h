// The asset type a script names, e.g. "Texture2D"; null (logged) for a name
// that no asset class is registered under.
#pragma once

#include <string>

#include "platform/assets/asset.h"

namespace nox {

const engine::AssetType* ScriptAssetType(const std::string& name, const char* where);

}  // namespace nox
