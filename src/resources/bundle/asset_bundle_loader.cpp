/*
 * Loads and unloads bundles together with their dependencies, and serves assets out of them at
 * once or over several steps. Both ways meet in LoadAssetBundle, which takes the references;
 * Unload walks the same dependency lists to give them back. An asynchronous load queues an
 * AssetLoadRoutine, which steps a BundleLoadRoutine, then the record's own asset routine, and ends
 * by calling `finish`. Init has to supply the dependence table before the first load, because
 * without it each bundle counts as having no dependencies.
 */
#include "resources/bundle/asset_bundle_loader.h"

#include <filesystem>
#include <algorithm>

#include "platform/app/safe_relative_path.h"
#include "platform/console/console.h"
#include "resources/config/resource_loader_config.h"
#include "resources/loader/resource_loader.h"
#include "resources/loader/text_event.h"

namespace AssetManager {
namespace {

// Built on first use, so a handler can be added even during static initialisation of another
// source file.
nox::TextEvent& LoadEvent() {
  static nox::TextEvent event;
  return event;
}

// Builds the path for the loop message: a descent of A, B that meets A again gives "A -> B -> A".
std::string Chain(const std::vector<std::string>& descent, const std::string& name) {
  std::string chain;
  for (const auto& n : descent) chain += n + " -> ";
  return chain + name;
}

// Load, load, end: the bundle-load routine that the scene switch and the
// asynchronous asset loads step.
class BundleLoadRoutine : public IStepRoutine {
 public:
  BundleLoadRoutine(AssetBundleLoader* loader, std::string name) : loader_(loader), name_(std::move(name)) {}
  // The first step only waits and the second loads. The returned record is dropped, so the caller
  // finds out whether the bundle opened by looking it up by name.
  bool MoveNext() override {
    switch (step_++) {
      case 0: return true;
      case 1: loader_->LoadAssetBundle(name_); return true;
      default: return false;
    }
  }
  StepValue Current() const override { return {}; }
  void Reset() override {}

 private:
  AssetBundleLoader* loader_;
  std::string name_;
  int step_ = 0;
};

// Pass 1 starts the bundle load, pass 2 opens the bundle (taking its
// references), pass 3 delivers the object or nothing.
class AssetLoadRoutine : public IStepRoutine {
 public:
  AssetLoadRoutine(AssetBundleLoader* loader, std::string bundle, std::string asset, const engine::AssetType& type,
                   std::shared_ptr<AsyncResultBase> handle, std::function<void(std::shared_ptr<engine::Asset>)> finish)
      : loader_(loader), bundle_(std::move(bundle)), asset_(std::move(asset)), type_(type),
        handle_(std::move(handle)), finish_(std::move(finish)) {}

  bool MoveNext() override {
    switch (step_) {
      case 0:
        bundle_routine_ = loader_->LoadAssetBundleAsync(bundle_);
        bundle_routine_->MoveNext();
        step_ = 1;
        return true;
      case 1:
        if (handle_->ticket && handle_->ticket->owed && handle_->IsRelease) {
          skipped_ = true;  // cancelled, and its release came first: take no reference at all
        } else {
          bundle_routine_->MoveNext();
          if (handle_->ticket && handle_->ticket->owed) {
            repay_ = true;  // its release came first: hand the reference back once it has delivered
          } else if (handle_->ticket && handle_->ticket->onTaken) {
            handle_->ticket->onTaken();
          }
        }
        step_ = 2;
        return true;
      case 2: {
        if (skipped_) return Finish(nullptr);
        bundle_routine_->MoveNext();  // the bundle routine ends
        // At least one step has passed since the load, and the bundle may have been closed
        // meanwhile, so the record is looked up afresh.
        auto record = loader_->GetAssetBundleLoader(bundle_);
        if (!record || !record->ABValid() || handle_->IsRelease) return Finish(nullptr);
        get_ = record->GetAsync(asset_, type_, [this](const std::shared_ptr<engine::Asset>& a) { got_ = a; });
        step_ = 3;
        [[fallthrough]];
      }
      case 3:
        // Reached in the same pass that created `get_`, then once per pass while it has more to
        // do. `got_` stays null if the callback never delivers.
        if (get_->MoveNext()) return true;
        return Finish(got_);
      default:
        return false;
    }
  }
  StepValue Current() const override { return {}; }
  void Reset() override {}

 private:
  // The step moves to 4 before the callback, so another MoveNext lands in the default case and
  // `finish_` runs only once. The owed reference goes back last, after the object has been
  // delivered.
  bool Finish(std::shared_ptr<engine::Asset> asset) {
    step_ = 4;
    finish_(std::move(asset));
    if (repay_) loader_->UnloadAssetBundle(bundle_, true);
    return false;
  }

  AssetBundleLoader* loader_;
  std::string bundle_, asset_;
  // Held by reference, so the type object must outlive the routine.
  const engine::AssetType& type_;
  std::shared_ptr<AsyncResultBase> handle_;
  std::function<void(std::shared_ptr<engine::Asset>)> finish_;
  StepRoutinePtr bundle_routine_, get_;
  std::shared_ptr<engine::Asset> got_;
  int step_ = 0;
  bool skipped_ = false;
  bool repay_ = false;
};

}  // namespace

int AssetBundleLoader::AddLoadAssetBundleEvent(EventHandler handler) { return LoadEvent().Add(std::move(handler)); }
void AssetBundleLoader::RemoveLoadAssetBundleEvent(int id) { LoadEvent().Remove(id); }

std::shared_ptr<LoadedAssetBundle> AssetBundleLoader::LoadAssetBundle(const std::string& name) {
  // Raised before the loop check and again for each dependency: loading A, which needs B, raises A
  // and then B, even when both are already open.
  LoadEvent().Raise(name);
  if (std::find(load_descent_.begin(), load_descent_.end(), name) != load_descent_.end()) {
    engine::Console::Error("AssetBundleLoader: dependency loop " + Chain(load_descent_, name) + "; '" + name +
                           "' is not loaded again inside itself");
    return nullptr;
  }
  load_descent_.push_back(name);
  // A dependency that fails does not stop this bundle. Only those that loaded are listed, so a
  // failed open gives back exactly the references taken here.
  std::vector<std::string> taken;
  for (const std::string& dep : GetDependencies(name))
    if (LoadAssetBundle(dep)) taken.push_back(dep);

  // A record that is already open skips the file work and just gains a reference. Its dependencies
  // were referenced again above all the same, which matches Unload taking one from each of them
  // every time.
  std::shared_ptr<LoadedAssetBundle> record = GetAssetBundleLoader(name);
  if (!record || !record->Done) {
    std::shared_ptr<engine::AssetBundle> bundle = GetAB(name);
    if (!bundle) {
      // Nobody will unload a bundle that never opened: give its dependencies back now.
      for (auto it = taken.rbegin(); it != taken.rend(); ++it) Unload(*it, true);
      // Each return after the push has to pop the name, or its next load would be mistaken for a
      // loop.
      load_descent_.pop_back();
      return nullptr;
    }
    if (!record) {
      record = std::make_shared<LoadedAssetBundle>(name);
      m_LoadedAssetBundles.TryAdd(name, record);
    }
    record->SetAb(std::move(bundle));
    record->Done = true;
    record->Progress = 1.0f;
  }
  ++record->ReferencedCount;
  load_descent_.pop_back();
  return record;
}

StepRoutinePtr AssetBundleLoader::LoadAssetBundleAsync(const std::string& name) {
  return std::make_shared<BundleLoadRoutine>(this, name);
}

// The map belongs to the record, so the pointer is good only while the record lives. The reference
// taken here remains until an unload gives it back.
const LoadedAssetBundle::ObjectMap* AssetBundleLoader::LoadAllAsset(const std::string& name) {
  auto record = LoadAssetBundle(name);
  if (!record) return nullptr;
  record->LoadAll();
  return &record->AllObjs;
}

// Both LoadAsset forms end here. Only the untyped one passes `warnEmpty`, so the template is
// silent here when a bundle does not open, but an empty bundle name warns either way.
std::shared_ptr<engine::Asset> AssetBundleLoader::LoadAssetAs(const std::string& bundleName,
                                                              const std::string& assetName,
                                                              const engine::AssetType& type, bool warnEmpty) {
  if (bundleName.empty()) {
    engine::Console::Warning("assetBundleName Can not be Empty");
    return nullptr;
  }
  auto record = LoadAssetBundle(bundleName);
  if (!record) {
    if (warnEmpty) engine::Console::Warning("LoadAsset be Empty" + bundleName);
    return nullptr;
  }
  return record->Get(assetName, type);
}

std::shared_ptr<engine::Asset> AssetBundleLoader::LoadAsset(const std::string& bundleName,
                                                            const std::string& assetName,
                                                            const engine::AssetType& type) {
  return LoadAssetAs(bundleName, assetName, type, true);
}

std::shared_ptr<AsyncResult<engine::Asset>> AssetBundleLoader::LoadAssetAsync(
    const std::string& bundleName, const std::string& assetName, const engine::AssetType& type,
    FinishAction<engine::Asset> finishAction) {
  auto handle = std::make_shared<AsyncResult<engine::Asset>>(assetName, std::move(finishAction));
  // The handle is finished with an error before it is returned, and no routine is queued.
  if (bundleName.empty()) {
    handle->error = "assetBundleName Can not be Empty";
    handle->SetAsFinish(nullptr);
    return handle;
  }
  AsyncResult<engine::Asset>* raw = handle.get();
  StartLoadRoutine(bundleName, assetName, type, handle,
                   [raw](std::shared_ptr<engine::Asset> asset) { raw->SetAsFinish(std::move(asset)); });
  return handle;
}

void AssetBundleLoader::StartLoadRoutine(const std::string& bundleName, const std::string& assetName,
                                         const engine::AssetType& type, std::shared_ptr<AsyncResultBase> handle,
                                         std::function<void(std::shared_ptr<engine::Asset>)> finish) {
  workers_.Add(std::make_shared<AssetLoadRoutine>(this, bundleName, assetName, type, std::move(handle),
                                                  std::move(finish)));
}

// The in-game check guards this entry only. The rollback in LoadAssetBundle and the walk over
// dependencies call Unload directly and are not held back by it.
void AssetBundleLoader::UnloadAssetBundle(const std::string& name, bool release) {
  if (ResourceLoader::InGame()) return;
  Unload(name, release);
}

void AssetBundleLoader::Unload(const std::string& name, bool release) {
  std::shared_ptr<LoadedAssetBundle> record = GetAssetBundleLoader(name);
  if (!record) return;
  // A loop was refused when it was loaded, so it took no reference to give back.
  if (std::find(unload_descent_.begin(), unload_descent_.end(), name) != unload_descent_.end()) return;
  unload_descent_.push_back(name);
  // Dependencies lose a reference on every unload, not just on the closing one, and always with
  // `true`. If A needs B and was loaded twice, both counts stand at 2: the first unload leaves 1
  // and 1, the second closes B and then A.
  for (const std::string& dep : GetDependencies(name)) Unload(dep, true);
  unload_descent_.pop_back();
  if (--record->ReferencedCount <= 0 && record->Done) {
    record->Release(release);
    m_LoadedAssetBundles.Erase(name);
  }
}

// Marks only a bundle that is in the table now; an unknown name is ignored. Release(bool) below
// then closes it with false whatever its own argument.
void AssetBundleLoader::SetBundleUnloadFalse(const std::string& name) {
  if (auto record = GetAssetBundleLoader(name)) record->UnloadFalse = true;
}

void AssetBundleLoader::Release(bool bUnloadTrue) {
  // The table is moved out first, so a lookup made while the records close finds nothing. The
  // Clear is needed because a moved-from table need not be empty. Reference counts are not
  // consulted.
  Table closing = std::move(m_LoadedAssetBundles);
  m_LoadedAssetBundles.Clear();
  for (const auto& [name, record] : closing) record->Release(record->UnloadFalse ? false : bUnloadTrue);
  workers_.Release();
}

const AssetBundleLoader::Names& AssetBundleLoader::GetDependencies(const std::string& name) const {
  // A static empty list, so the returned reference stays valid when no table is set.
  static const Names kNone;
  return ResDepend ? ResDepend->GetDepends(name) : kNone;
}

std::shared_ptr<LoadedAssetBundle> AssetBundleLoader::GetAssetBundleLoader(const std::string& name) const {
  const auto* found = m_LoadedAssetBundles.Find(name);
  return found ? *found : nullptr;
}

std::shared_ptr<engine::AssetBundle> AssetBundleLoader::GetAB(const std::string& name) const {
  const auto relative = engine::SafeRelativePath(name);
  if (!relative || relative->empty()) {
    engine::Console::Error("AssetBundleLoader: refused bundle name '" + name + "': it leaves the resource folders");
    return nullptr;
  }
  std::string path = ResourceLoaderConfig::LocalSrcPath() + "/" + *relative;
  // With an error code the check returns false instead of throwing, so a failed lookup also falls
  // back to the second path. That path is not tested here; LoadFromFile gets it as it is.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) path = ResourceLoaderConfig::StreamingSrcPath() + "/" + *relative;
  return engine::AssetBundle::LoadFromFile(path);
}

float AssetBundleLoader::GetProgress(const std::string& name) const {
  std::vector<std::string> descent;
  return Progress(name, descent);
}

// A bundle without a record, or one already on the descent, counts as 0, which also ends loops.
// For an open bundle at 1.0 with two dependencies that have none of their own, one at 1.0 and one
// not loaded, the result is 0.5 * 1 / 2 + 0.5 * 1 = 0.75.
float AssetBundleLoader::Progress(const std::string& name, std::vector<std::string>& descent) const {
  auto record = GetAssetBundleLoader(name);
  if (!record || std::find(descent.begin(), descent.end(), name) != descent.end()) return 0.0f;
  const Names& deps = GetDependencies(name);
  if (deps.empty()) return record->Progress;
  descent.push_back(name);
  float sum = 0.0f;
  for (const std::string& dep : deps) sum += Progress(dep, descent);
  descent.pop_back();
  // Half for the dependencies, half for the bundle itself, so the answer stays within 0..1.
  return 0.5f * sum / static_cast<float>(deps.size()) + 0.5f * record->Progress;
}

}  // namespace AssetManager
