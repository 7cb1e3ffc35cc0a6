/*
 * Keeps the objects taken from one open bundle in a cache by asset name. The direct and the
 * routine form of a get look in AllObjs first and go to the engine bundle only on a miss, so they
 * share results. The cache keeps one object per name whatever type was asked for, and the type is
 * checked when a cached object is handed out. Release closes the bundle and empties the cache.
 */
#include "resources/bundle/loaded_asset_bundle.h"

#include "platform/console/console.h"

namespace AssetManager {
namespace {

std::shared_ptr<engine::Asset> OfType(const std::shared_ptr<engine::Asset>& asset, const engine::AssetType& type) {
  return asset && asset->Is(type) ? asset : nullptr;
}

// Delivers in its first step: bundles are read synchronously, the routine
// form only lets callers spread gets over frames.
class GetRoutine : public IStepRoutine {
 public:
  // Keeps the owner as a plain pointer and the type as a reference: both must outlive the routine.
  GetRoutine(LoadedAssetBundle* owner, std::string name, const engine::AssetType& type,
             LoadedAssetBundle::GetCallback callback)
      : owner_(owner), name_(std::move(name)), type_(type), callback_(std::move(callback)) {}

  bool MoveNext() override {
    if (done_) return false;
    // Set before the callback runs, so a MoveNext made from inside it cannot deliver twice.
    done_ = true;
    std::shared_ptr<engine::Asset> value;
    if (const auto* cached = owner_->AllObjs.Find(name_)) {
      value = *cached;
    } else {
      if (owner_->ABValid()) value = owner_->GetAb()->LoadAsset(name_, type_);
      if (!value)
        engine::Console::Warning("[ABLoader] Load " + name_ + " is null from ab " +
                                 (owner_->ABValid() ? owner_->GetAb()->name() : owner_->AssetsBundleName));
      // A null stored here is also found by Get, which then answers null without asking the engine
      // bundle.
      owner_->AllObjs.TryAdd(name_, value);
    }
    if (callback_) callback_(OfType(value, type_));
    return false;
  }
  StepValue Current() const override { return {}; }
  void Reset() override {}

 private:
  LoadedAssetBundle* owner_;
  std::string name_;
  const engine::AssetType& type_;
  LoadedAssetBundle::GetCallback callback_;
  bool done_ = false;
};

}  // namespace

std::shared_ptr<engine::Asset> LoadedAssetBundle::Get(const std::string& assetName, const engine::AssetType& type) {
  if (const auto* cached = AllObjs.Find(assetName)) return OfType(*cached, type);
  if (!m_AssetBundle) return nullptr;
  std::shared_ptr<engine::Asset> asset = m_AssetBundle->LoadAsset(assetName, type);
  // Unlike the routine, a failed load is not cached here, so a later Get tries again.
  if (asset) AllObjs.TryAdd(assetName, asset);
  return asset;
}

StepRoutinePtr LoadedAssetBundle::GetAsync(const std::string& assetName, const engine::AssetType& type,
                                           GetCallback callback) {
  return std::make_shared<GetRoutine>(this, assetName, type, std::move(callback));
}

void LoadedAssetBundle::LoadAll() {
  if (!AllObjs.empty() || !m_AssetBundle) return;
  for (const auto& asset : m_AssetBundle->LoadAllAssets()) {
    // The first asset keeps a shared name; later ones do not enter the cache.
    if (!AllObjs.TryAdd(asset->name(), asset))
      engine::Console::Warning(AssetsBundleName + " 中已有重名资源 " + asset->name());
  }
}

void LoadedAssetBundle::Release(bool bUnloadTrue) {
  if (!m_AssetBundle) {
    engine::Console::Warning("Release AssetBundle:" + AssetsBundleName + " has some error!!!!!");
  } else {
    m_AssetBundle->Unload(bUnloadTrue);
    m_AssetBundle = nullptr;
  }
  // Runs on both branches, so a bundle that was never opened or is already closed also drops its
  // cached objects.
  AllObjs.Clear();
}

}  // namespace AssetManager
