/*
 * Keeps one loading strategy and one weak environment handle in function-local statics; Init fills
 * them and the other calls read them. The strategy follows EnabledABMode as it stands when Init
 * runs, so a later change of the flag has no effect here until Init runs again.
 */
#include "resources/loader/resource_loader_lite.h"

#include "resources/bundle/asset_bundle_loader.h"
#include "resources/config/resource_loader_config.h"

namespace {

std::unique_ptr<AssetManager::AssetLoader_Lite>& Strategy() {
  static std::unique_ptr<AssetManager::AssetLoader_Lite> loader;
  return loader;
}

// Weak: the launcher closes its environment on its own schedule.
engine::Handle<engine::lua::LuaEnv>& ServedEnv() {
  static engine::Handle<engine::lua::LuaEnv> env;
  return env;
}

}  // namespace

void ResourceLoader_Lite::Init(engine::lua::LuaEnv* env) {
  if (ResourceLoaderConfig::EnabledABMode()) Strategy() = std::make_unique<AssetManager::AssetLoader_Runtime_Lite>();
  else Strategy() = std::make_unique<AssetManager::AssetLoader_Editor_Lite>();
  // A null env leaves the handle from an earlier Init in place, so that environment stays the
  // served one.
  if (!env) return;
  ServedEnv() = env;
  // Once per environment, however often the update stage starts.
  env->RemoveLoader(&ResourceLoader_Lite::LoadLua);
  env->AddLoader(&ResourceLoader_Lite::LoadLua);
}

void ResourceLoader_Lite::Destory() {
  if (engine::lua::LuaEnv* env = ServedEnv().Get()) env->RemoveLoader(&ResourceLoader_Lite::LoadLua);
  // The environment handle is not cleared, so luaEnv keeps answering while that environment lives.
  Strategy() = nullptr;
  AssetManager::AssetBundleLoader::Instance()->Release(true);
}

AssetManager::AssetLoader_Lite* ResourceLoader_Lite::Loader() { return Strategy().get(); }

std::optional<std::string> ResourceLoader_Lite::LoadLua(std::string& fileName) {
  return Strategy() ? Strategy()->LoadLua(fileName) : std::nullopt;
}

engine::lua::LuaEnv* ResourceLoader_Lite::luaEnv() { return ServedEnv().Get(); }
