// The Lua members of the loader strategies: the bundle-mode pair and the
// loose-file pair each behave identically, so both facades share one search.
#include "resources/loader/asset_loader.h"
#include "resources/loader/asset_loader_lite.h"
#include "scripting/cache/lua_module_search.h"

namespace AssetManager {

// The name is passed on by reference, so a change the search makes to it reaches the caller.
std::optional<std::string> AssetLoader_Runtime::LoadLua(std::string& fileName) {
  return LuaModuleSearch::LoadBundled(fileName);
}
// The test takes the name by mutable reference too, so a caller that still needs the requested
// name should keep a copy.
bool AssetLoader_Runtime::IsLuaFileExist(std::string& fileName) { return LuaModuleSearch::ExistsBundled(fileName); }
// Calls a single lookup directly and takes the name as const, so the caller's string stays as it
// was.
std::optional<std::string> AssetLoader_Runtime::LoadLuaFromCache(const std::string& fileName) {
  return LuaModuleSearch::LoadFromCache(fileName);
}
std::optional<std::string> AssetLoader_Runtime::LoadLuaFromFile(const std::string& fileName) {
  return LuaModuleSearch::LoadFromFile(fileName);
}

// Differs from the runtime form only in the search it calls; neither the catalogue nor the load
// counts play a part.
std::optional<std::string> AssetLoader_Editor::LoadLua(std::string& fileName) {
  return LuaModuleSearch::LoadLoose(fileName);
}
bool AssetLoader_Editor::IsLuaFileExist(std::string& fileName) { return LuaModuleSearch::ExistsLoose(fileName); }

std::optional<std::string> AssetLoader_Runtime_Lite::LoadLua(std::string& fileName) {
  return LuaModuleSearch::LoadBundled(fileName);
}
std::optional<std::string> AssetLoader_Runtime_Lite::LoadLuaFromCache(const std::string& fileName) {
  return LuaModuleSearch::LoadFromCache(fileName);
}
std::optional<std::string> AssetLoader_Runtime_Lite::LoadLuaFromFile(const std::string& fileName) {
  return LuaModuleSearch::LoadFromFile(fileName);
}

std::optional<std::string> AssetLoader_Editor_Lite::LoadLua(std::string& fileName) {
  return LuaModuleSearch::LoadLoose(fileName);
}

}  // namespace AssetManager
