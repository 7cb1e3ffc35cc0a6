// Sprite frames of the game-side facade: an atlas (a catalogue path whose
// bundle holds sprites) puts every sprite of its bundle into one table by
// sprite name; atlases are counted, and the last removal drops their sprites
// and releases their bundle once.
#include "platform/console/console.h"
#include "platform/text/format.h"
#include "resources/bundle/asset_bundle_loader.h"
#include "resources/config/resource_loader_config.h"
#include "resources/loader/resource_loader.h"

namespace {

// Keeps a process-wide lookup of sprites by name, filled and emptied one atlas path at a time.
// Adding a path loads its sprites, then records which names came from it and a count of one; a
// repeated add only raises the count. Removal lowers the count until one is left, then uses the
// recorded names to clear the lookup before it asks the loader to unload the bundle. The lookup
// does not own the sprites: GetSprite locks an entry at the moment of use.
struct SpriteFrames {
  ResourceLoader::SpriteTable spriteFramesCache;
  ResourceLoader::SpriteNameTable spriteFrameNamesCache;
  nox::OrderedMap<int32_t> spriteFrameNamesNumCache;
};

SpriteFrames& S() {
  static SpriteFrames frames;
  return frames;
}

}  // namespace

// An empty list and nullopt differ: bundle mode off gives the empty list, while a path with no
// record in the map gives nullopt, on which AddSpriteFramesWithFile fails and records nothing.
std::optional<std::vector<std::shared_ptr<engine::Asset>>> ResourceLoader::LoadAllAssetsInternal(
    const std::string& path, const engine::AssetType& type) {
  if (!ResourceLoaderConfig::EnabledABMode()) return std::vector<std::shared_ptr<engine::Asset>>{};
  const AssetManager::AssetBundleMapPtr map = GetResMap();
  if (const AssetManager::AssetEntityPtr record = map ? map->GetEntity(path) : nullptr)
    return LoadAllAssets(record->AssetBundleName(), type);
  engine::Console::Warning("cant find asset " + path);
  return std::nullopt;
}

bool ResourceLoader::AddSpriteFramesWithFile(const std::string& path) {
  RaiseLoadAssetEvent(path);
  SpriteFrames& s = S();
  // A repeated add answers false although it is counted. Two adds answer true then false and leave
  // the count at 2, so two removals are needed: the first answers false, the second drops the
  // atlas.
  if (int32_t* count = s.spriteFrameNamesNumCache.Find(path); count && s.spriteFrameNamesCache.Contains(path)) {
    ++*count;
    engine::Console::Warning(engine::Format("AddSpriteFramesWithFile {0} num:{1}", path, *count));
    return false;
  }
  engine::Console::Log("AddSpriteFramesWithFile " + path);
  if (!ResourceLoaderConfig::EnabledABMode()) return false;
  const auto objects = LoadAllAssetsInternal(path, engine::Sprite::StaticType());
  if (!objects) return false;
  std::vector<std::string> names;
  for (const auto& object : *objects) {
    auto sprite = engine::AssetCast<engine::Sprite>(object);
    if (!sprite) continue;
    const std::string& name = sprite->name();
    // A name already in the table is pointed at the sprite loaded last under it.
    if (auto* entry = s.spriteFramesCache.Find(name)) *entry = sprite;
    else s.spriteFramesCache.TryAdd(name, sprite);
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  }
  s.spriteFrameNamesCache.TryAdd(path, std::move(names));
  s.spriteFrameNamesNumCache.TryAdd(path, 1);
  return true;
}

bool ResourceLoader::RemoveSpriteFramesWithFile(const std::string& path) {
  SpriteFrames& s = S();
  const std::vector<std::string>* names = s.spriteFrameNamesCache.Find(path);
  if (!names) return false;
  if (int32_t* count = s.spriteFrameNamesNumCache.Find(path); count && *count > 1) {
    engine::Console::Warning(engine::Format("RemoveSpriteFramesWithFile {0} num:{1}", path, *count));
    --*count;
    return false;
  }
  engine::Console::Log("RemoveSpriteFramesWithFile " + path);
  // `names` points into spriteFrameNamesCache, so this loop must finish before the path's entry is
  // erased.
  for (const std::string& name : *names) s.spriteFramesCache.Erase(name);
  s.spriteFrameNamesCache.Erase(path);
  s.spriteFrameNamesNumCache.Erase(path);
  if (!ResourceLoaderConfig::EnabledABMode()) return true;
  const AssetManager::AssetBundleMapPtr map = GetResMap();
  if (const AssetManager::AssetEntityPtr record = map ? map->GetEntity(path) : nullptr) {
    AssetManager::AssetBundleLoader::Instance()->UnloadAssetBundle(record->AssetBundleName(), true);
    return true;
  }
  engine::Console::Warning("cant find asset " + path);
  return false;
}

void ResourceLoader::RemoveAllSpriteFrames() {
  std::vector<std::string> paths;
  // The paths are copied first because a removal can erase from the table being walked.
  for (const auto& [path, names] : S().spriteFrameNamesCache) paths.push_back(path);
  for (const std::string& path : paths) RemoveSpriteFramesWithFile(path);
  S().spriteFramesCache.Clear();
  S().spriteFrameNamesCache.Clear();
  S().spriteFrameNamesNumCache.Clear();
}

std::shared_ptr<engine::Sprite> ResourceLoader::GetSprite(const std::string& name) {
  const auto* entry = S().spriteFramesCache.Find(name);
  // Null for an unknown name, and also for a sprite that has since been destroyed.
  return entry ? entry->lock() : nullptr;
}

const ResourceLoader::SpriteTable& ResourceLoader::SpriteFramesCache() { return S().spriteFramesCache; }
const ResourceLoader::SpriteNameTable& ResourceLoader::SpriteFrameNamesCache() { return S().spriteFrameNamesCache; }

int32_t ResourceLoader::SpriteFrameNamesNum(const std::string& path) {
  const int32_t* count = S().spriteFrameNamesNumCache.Find(path);
  return count ? *count : 0;
}
