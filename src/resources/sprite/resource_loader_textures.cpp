// Textures from picture files, sprites over textures, and the warm-up of the
// shared shader bundle's variant collections.
#include <filesystem>

#include "core/log/log_helper.h"
#include "platform/assets/shader_variant_collection.h"
#include "platform/console/console.h"
#include "platform/engine/time.h"
#include "platform/text/format.h"
#include "resources/bundle/asset_bundle_loader.h"
#include "resources/config/resource_loader_config.h"
#include "resources/config/shipped_read.h"
#include "resources/loader/resource_loader.h"

namespace {

// Builds textures from image files and sprites from textures, and warms up shader variants at a
// moment the caller chooses. The two sprite overloads share one path, the short one passing the
// whole texture as its rectangle. The warm-up loads its bundle, gathers the variant collections in
// it, warms those not yet warmed and then unloads the bundle, logging the time between stages. The
// texture and sprite methods report bad input as null.
constexpr const char* kShaderBundle = "common_shared_client/base/res/shaders.bundle";

std::string Now() { return engine::Format("{0}", engine::Time::realtimeSinceStartup()); }

}  // namespace

std::unique_ptr<engine::Texture2D> ResourceLoader::LoadTextureFromFile(const std::string& path, bool) {
  RaiseLoadAssetEvent(path);
  std::error_code ec;
  // With the error code overload a failed lookup answers false instead of throwing; a missing file
  // or a directory thus gives null without a log line.
  if (!std::filesystem::is_regular_file(path, ec)) return nullptr;
  auto texture = std::make_unique<engine::Texture2D>(0, 0);
  const auto bytes = nox::ReadWholeFile(path);
  // Preset for a failed read, where the short-circuit skips TryLoadImage and nothing else would
  // fill in the reason.
  std::string why = "cannot read " + path;
  if (!bytes || !texture->TryLoadImage(*bytes, why)) {
    LogHelper::LogError("LoadTextureFromFile LoadImage false: " + why);
    return nullptr;
  }
  // Directory and last extension are cut off: ui/icon.png becomes icon.
  texture->set_name(std::filesystem::path(path).stem().string());
  return texture;
}

std::unique_ptr<engine::Sprite> ResourceLoader::CreateSpriteFormTexture(engine::Texture2D* texture) {
  if (!texture) return nullptr;
  return CreateSpriteFormTexture(texture, 0, 0, texture->width(), texture->height());
}

std::unique_ptr<engine::Sprite> ResourceLoader::CreateSpriteFormTexture(engine::Texture2D* texture, int32_t x,
                                                                        int32_t y, int32_t width, int32_t height) {
  if (!texture) return nullptr;
  const engine::SpriteRect rect{static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                                static_cast<float>(height)};
  return engine::Sprite::Create(texture, rect);
}

void ResourceLoader::AwarmUpShader() {
  if (!ResourceLoaderConfig::EnabledABMode()) return;
  engine::Console::Warning("AwarmUpShader Start: " + Now());
  const auto loader = AssetManager::AssetBundleLoader::Instance();
  const std::shared_ptr<AssetManager::LoadedAssetBundle> record = loader->LoadAssetBundle(kShaderBundle);
  engine::Console::Warning("AwarmUpShader Load: " + Now());
  if (record && record->ABValid()) {
    engine::Console::Warning("AwarmUpShader progress Time: " + Now());
    const std::shared_ptr<engine::AssetBundle>& bundle = record->GetAb();
    std::vector<std::shared_ptr<engine::ShaderVariantCollection>> collections;
    for (const std::string& name : bundle->GetAllAssetNames()) {
      auto collection = bundle->LoadAsset<engine::ShaderVariantCollection>(name);
      // A name that does not load as a variant collection is passed over.
      if (!collection) continue;
      engine::Console::Warning("AwarmUpShader progress variants: " + name + " " +
                               std::to_string(collection->variantCount()));
      collections.push_back(std::move(collection));
    }
    engine::Console::Warning("AwarmUpShader progress end: " + Now());
    for (std::size_t i = 0; i < collections.size(); ++i) {
      if (collections[i]->isWarmedUp()) continue;
      engine::Console::Warning("AwarmUpShader progress variants: " + std::to_string(i) + " " +
                               std::to_string(collections[i]->variantCount()));
      collections[i]->WarmUp();
    }
  }
  // Reached even when the record was unusable, so the load call above is matched on either path;
  // the collections have gone out of scope by now.
  loader->UnloadAssetBundle(kShaderBundle, false);
  engine::Console::Warning("AwarmUpShader End: " + Now());
}
