/*
 * Turns request paths into files below the built-in folder, decodes them and shares the results
 * through one cache. Load and LoadAll search the disk for matching files, LoadFile takes an exact
 * path, and all of them end in LoadRelative, which fills the cache. LoadRelative hands LoadFile to
 * the decoder, so an asset's references come back through the same path check and cache.
 * UnloadUnusedAssets later drops what neither a shared pointer nor a live component uses.
 */
#include "platform/assets/resources.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <unordered_set>

#include "platform/app/app_paths.h"
#include "platform/app/safe_relative_path.h"
#include "platform/assets/asset_file.h"
#include "platform/console/console.h"
#include "platform/object/component_registry.h"
#include "platform/object/scene_object.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A path is in `loading` only while its file is being decoded, and enters `loaded` only once that
// gave an asset. Failures are not remembered, so the next request tries the file again.
struct Cache {
  std::string root;  // the builtin folder the assets came from
  std::map<std::string, std::shared_ptr<Asset>, std::less<>> loaded;  // by path with ending
  std::set<std::string, std::less<>> loading;                        // breaks reference cycles
};

// Never destroyed: assets are engine objects, and the object table may be gone
// by the time static destructors would reach the cache.
Cache& TheCache() {
  static Cache* cache = new Cache;
  return *cache;
}

// An empty result is not refused here: LoadFile and Load turn it down themselves, while LoadAll
// takes it as the whole folder.
std::optional<std::string> Inside(std::string_view path) {
  std::optional<std::string> safe = SafeRelativePath(path);
  if (!safe) Console::Error("Resources: refused path '" + std::string(path) + "': it leaves the built-in resources");
  return safe;
}

// Expects a path that Inside has accepted or that was listed from the folder itself. Null means
// the file did not open, is already being decoded further up the call chain, or gave no asset.
std::shared_ptr<Asset> LoadRelative(const std::string& rel) {
  Cache& cache = TheCache();
  // The keys are relative, so under another builtin folder they would name different files. Assets
  // held elsewhere survive the clearing through their own pointers.
  if (cache.root != AppPaths::builtinPath()) {
    cache.loaded.clear();
    cache.root = AppPaths::builtinPath();
  }
  if (auto it = cache.loaded.find(rel); it != cache.loaded.end()) return it->second;
  // If a.asset references b.asset and b.asset references a.asset, the second request for a.asset
  // finds it here, not yet in `loaded`. Returning null ends what would otherwise be endless
  // recursion.
  if (cache.loading.contains(rel)) {
    Console::Error("Resources: '" + rel + "' references itself through its references; the inner reference stays empty");
    return nullptr;
  }
  std::ifstream in(fs::path(AppPaths::builtinPath()) / rel, std::ios::binary);
  if (!in) return nullptr;
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // Must come before decoding, because the decoder may call LoadFile and re-enter this function
  // for the asset's references.
  cache.loading.insert(rel);
  std::shared_ptr<Asset> asset = LoadAssetFromBytes(
      rel, {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, &Resources::LoadFile);
  cache.loading.erase(rel);
  if (asset) cache.loaded.emplace(rel, asset);
  return asset;
}

// Every engine object a live component's reference field points at: assets
// that scene objects use are in use even when only a weak handle points at them.
void CollectReferenced(const SceneObject& object, std::unordered_set<const Object*>& out) {
  for (const auto& component : object.components()) {
    const ComponentType* type = ComponentRegistry::TypeOf(*component);
    if (!type) continue;
    for (const FieldInfo* field : type->AllFields()) {
      if (field->kind == FieldInfo::Kind::Reference) {
        if (const Object* target = field->get_ref(*component)) out.insert(target);
      } else if (field->kind == FieldInfo::Kind::Structured) {
        // A structured field can hold several references inside its value; the getter reports them
        // through `refs`.
        std::vector<FieldReference> refs;
        field->get_structured(*component, refs);
        for (const FieldReference& ref : refs)
          if (ref.object) out.insert(ref.object);
      } else if (field->kind == FieldInfo::Kind::ReferenceList) {
        for (const Object* target : field->get_refs(*component))
          if (target) out.insert(target);
      }
    }
  }
  for (int i = 0; i < object.childCount(); ++i) CollectReferenced(*object.GetChild(i), out);
}

}  // namespace

std::shared_ptr<Asset> Resources::LoadFile(std::string_view path_with_ending) {
  if (AppPaths::builtinPath().empty()) return nullptr;
  const std::optional<std::string> rel = Inside(path_with_ending);
  return rel && !rel->empty() ? LoadRelative(*rel) : nullptr;
}

std::shared_ptr<Asset> Resources::Load(std::string_view path, const AssetType& type) {
  if (AppPaths::builtinPath().empty()) return nullptr;
  const std::optional<std::string> rel = Inside(path);
  if (!rel || rel->empty()) return nullptr;
  const fs::path wanted(*rel);
  // The generic form uses forward slashes on every platform, so the cache keys built from it below
  // do too.
  const std::string folder = wanted.parent_path().generic_string();
  const std::string base = wanted.filename().string();
  std::error_code ec;
  std::vector<std::string> candidates;
  // With `ec` given, a folder that cannot be opened yields no entries instead of throwing, and the
  // result is null.
  for (const auto& entry : fs::directory_iterator(fs::path(AppPaths::builtinPath()) / folder, ec)) {
    const std::string file = entry.path().filename().string();
    // The file name must be longer than the asked name, so it has an ending to lose:
    // "main.lua.txt" can answer "main.lua", but a file called exactly "main.lua" cannot.
    if (entry.is_regular_file(ec) && file.size() > base.size() && AssetNameOf(file) == base)
      candidates.push_back(folder.empty() ? file : folder + "/" + file);
  }
  // Directory order is unspecified; sorting makes the choice between files of the same name
  // repeatable.
  std::sort(candidates.begin(), candidates.end());
  // A candidate of the wrong type is passed over but stays cached, since LoadRelative does not
  // know the asked type.
  for (const std::string& candidate : candidates)
    if (std::shared_ptr<Asset> asset = LoadRelative(candidate); asset && asset->Is(type)) return asset;
  return nullptr;
}

std::vector<std::shared_ptr<Asset>> Resources::LoadAll(std::string_view path, const AssetType& type) {
  std::vector<std::shared_ptr<Asset>> out;
  if (AppPaths::builtinPath().empty()) return out;
  const std::optional<std::string> rel = Inside(path);
  if (!rel) return out;
  const fs::path root(AppPaths::builtinPath());
  std::error_code ec;
  std::vector<std::string> files;
  // A missing folder or a failed step ends the walk without throwing; files found before it are
  // still loaded. Paths are made relative to the builtin root, not to `path`, so they match the
  // cache keys the other calls use.
  for (auto it = fs::recursive_directory_iterator(root / *rel, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    if (it->is_regular_file(ec)) files.push_back(it->path().lexically_relative(root).generic_string());
  std::sort(files.begin(), files.end());
  for (const std::string& file : files)
    if (std::shared_ptr<Asset> asset = LoadRelative(file); asset && asset->Is(type)) out.push_back(std::move(asset));
  return out;
}

void Resources::UnloadUnusedAssets() {
  std::unordered_set<const Object*> referenced;
  // Gathered once before the sweep, which removes cache entries but changes no component's fields.
  for (const SceneObject* root : SceneObject::Roots()) CollectReferenced(*root, referenced);
  // Dropping one asset can free the last hold on what it referenced, so sweep until nothing changes.
  auto& loaded = TheCache().loaded;
  // Say sprite b.asset holds texture a.png. The first pass keeps the texture (count 2) and then
  // drops the sprite, the second drops the texture (count 1), and the third finds nothing and ends
  // the loop.
  for (bool dropped = true; dropped;) {
    dropped = false;
    for (auto it = loaded.begin(); it != loaded.end();) {
      // A count of 1 is the cache's own pointer. Weak handles do not add to it, hence the separate
      // check against `referenced`.
      if (it->second.use_count() == 1 && !referenced.contains(it->second.get())) {
        it = loaded.erase(it);
        dropped = true;
      } else {
        ++it;
      }
    }
  }
}

}  // namespace engine
