/*
 * Turns a catalogue path into a counted load and hands the object load to the strategy's virtual
 * methods, here the ones that forward to the shared bundle loader. Count keeps one record per
 * lower-cased path, and a load ends up in either its ready number or its pending queue.
 * UnloadAsset and UnloadAssetAll both go through ReleaseOne, which settles one load from either
 * group. InitData must come first, since without a map GetEntity finds nothing and loads end
 * before they are counted.
 */
#include "resources/loader/asset_loader.h"

#include "platform/console/console.h"
#include "resources/bundle/asset_bundle_loader.h"
#include "resources/catalogue/lower_case.h"

namespace AssetManager {

void AssetLoader::InitData(AssetBundleMapPtr map, AssetBundleDependencePtr depend) {
  assetMap = std::move(map);
  bundleDepend = std::move(depend);
}

AssetEntityPtr AssetLoader::GetEntity(const std::string& path) const {
  return assetMap ? assetMap->GetEntity(path) : nullptr;
}

const AssetBundleDependence::Names& AssetLoader::GetDependencies(const std::string& bundleName) const {
  // Static because the result is a reference and must outlive the call when there is no dependency
  // table.
  static const AssetBundleDependence::Names kNone;
  return bundleDepend ? bundleDepend->GetDepends(bundleName) : kNone;
}

AssetLoader::AssetCounter& AssetLoader::Count(const std::string& lowered, const AssetEntity& entity) {
  std::shared_ptr<AssetCounter>* found = m_allAssets.Find(lowered);
  if (!found) {
    auto counter = std::make_shared<AssetCounter>();
    counter->bundleName = entity.AssetBundleName();
    counter->path = lowered;
    m_allAssets.TryAdd(lowered, counter);
    found = m_allAssets.Find(lowered);
  }
  ++(*found)->counter;
  return **found;
}

std::shared_ptr<engine::Asset> AssetLoader::LoadAsset(const std::string& path, const engine::AssetType& type) {
  AssetEntityPtr entity = GetEntity(path);
  if (!entity) {
    engine::Console::Warning("AssetNameCfg.GetEntity ret null " + path);
    return nullptr;
  }
  // Counted before the load and not undone when LoadClassify returns null, so such a load still
  // needs its own UnloadAsset. The unknown path above returns uncounted.
  ++Count(nox::ToLowerAscii(path), *entity).ready;
  return LoadClassify(*entity, type);
}

AssetLoader::Handle AssetLoader::LoadAssetAsync(const std::string& path, const engine::AssetType& type,
                                                FinishAction finishAction) {
  AssetEntityPtr entity = GetEntity(path);
  if (!entity) {
    auto handle = std::make_shared<AsyncResult<engine::Asset>>(path, std::move(finishAction));
    handle->error = "Can not find asset in AssetNameCfg:" + path;
    engine::Console::Warning(handle->error);
    handle->SetAsFinish(nullptr);
    return handle;
  }
  const std::string lowered = nox::ToLowerAscii(path);
  Count(lowered, *entity);
  Handle handle = LoadAsyncClassify(*entity, type, std::move(finishAction));
  AssetCounter& counter = **m_allAssets.Find(lowered);
  counter.async = handle;
  if (!handle || handle->finish) {
    ++counter.ready;  // nothing queued: whatever reference it took is held already
    return handle;
  }
  auto ticket = std::make_shared<BundleTicket>();
  std::weak_ptr<AssetCounter> weak = *m_allAssets.Find(lowered);
  // Moves this load from pending to ready once its bundle reference is taken. The weak pointer
  // lets the record die after the last unload. The raw pointer serves only for comparison: a
  // shared one would make the ticket own itself through its callback.
  ticket->onTaken = [weak, raw = ticket.get()] {
    auto c = weak.lock();
    if (!c) return;
    std::erase_if(c->pending, [raw](const auto& t) { return t.get() == raw; });
    ++c->ready;
  };
  counter.pending.push_back(ticket);
  handle->ticket = std::move(ticket);
  return handle;
}

void AssetLoader::ReleaseOne(AssetCounter& counter) {
  // Held references go first. With ready 1 and one ticket pending, the first call unloads the
  // bundle and leaves ready 0; the second marks the ticket owed and drops it from the queue
  // without touching the bundle.
  if (counter.ready > 0 || counter.pending.empty()) {
    if (counter.ready > 0) --counter.ready;
    UnloadAssetBundle(counter.bundleName);
    return;
  }
  counter.pending.front()->owed = true;
  counter.pending.pop_front();
}

void AssetLoader::UnloadAsset(const std::string& path) {
  const std::string lowered = nox::ToLowerAscii(path);
  std::shared_ptr<AssetCounter>* found = m_allAssets.Find(lowered);
  if (!found) {
    engine::Console::Warning("asset 未缓存?!" + path);
    return;
  }
  // Keeps the record alive past Erase, as ReleaseOne still needs it.
  std::shared_ptr<AssetCounter> counter = *found;
  --counter->counter;
  if (counter->counter == 0) {
    // Only the last unload cancels: an earlier one may belong to another caller's load.
    if (counter->async) counter->async->Reset();
    m_allAssets.Erase(lowered);
  }
  ReleaseOne(*counter);
}

void AssetLoader::UnloadAssetAll() {
  // The table is emptied before anything is released, so code reached from a release finds no old
  // counts. ReleaseOne leaves counter itself alone, so the loop bound holds: counter 3 with ready
  // 2 and one pending gives two unloads and one owed ticket.
  Counters counters = std::move(m_allAssets);
  m_allAssets.Clear();
  for (const auto& [path, counter] : counters) {
    for (int32_t i = 0; i < counter->counter; ++i) ReleaseOne(*counter);
    if (counter->async) counter->async->Reset();
  }
}

void AssetLoader_Runtime::UnloadAssetBundle(const std::string& bundlePath) {
  AssetBundleLoader::Instance()->UnloadAssetBundle(bundlePath, true);
}

std::shared_ptr<engine::Asset> AssetLoader_Runtime::LoadClassify(const AssetEntity& entity,
                                                                 const engine::AssetType& type) {
  return AssetBundleLoader::Instance()->LoadAsset(entity.AssetBundleName(), entity.AssetName(), type);
}

AssetLoader::Handle AssetLoader_Runtime::LoadAsyncClassify(const AssetEntity& entity, const engine::AssetType& type,
                                                           FinishAction action) {
  return AssetBundleLoader::Instance()->LoadAssetAsync(entity.AssetBundleName(), entity.AssetName(), type,
                                                       std::move(action));
}

}  // namespace AssetManager
