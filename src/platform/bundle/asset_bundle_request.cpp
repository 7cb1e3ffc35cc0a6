/*
 * Each async call posts a task to the main-thread dispatcher and returns its request at once. The
 * task holds the request alive, runs the ordinary synchronous load and passes the result to
 * Finish.
 */
#include "platform/bundle/asset_bundle_request.h"

#include "platform/engine/main_thread_dispatcher.h"

namespace engine {

void AssetBundleCreateRequest::Finish(std::shared_ptr<AssetBundle> bundle) {
  // The result is stored before Complete, so code that sees the request done finds it in place.
  bundle_ = std::move(bundle);
  SetProgress(1.0f);
  Complete();
}

void AssetBundleRequest::Finish(std::shared_ptr<Asset> asset) {
  asset_ = std::move(asset);
  SetProgress(1.0f);
  Complete();
}

std::shared_ptr<AssetBundleCreateRequest> AssetBundle::LoadFromFileAsync(const std::string& path) {
  auto request = std::make_shared<AssetBundleCreateRequest>();
  MainThreadDispatcher::Post([request, path] { request->Finish(LoadFromFile(path)); });
  return request;
}

std::shared_ptr<AssetBundleRequest> AssetBundle::LoadAssetAsync(std::string name, const AssetType& type) {
  auto request = std::make_shared<AssetBundleRequest>();
  // A weak reference lets the bundle die while the task waits; the request then finishes with
  // null.
  std::weak_ptr<AssetBundle> self = shared_from_this();
  // The type is captured by reference, so it must outlive the task.
  MainThreadDispatcher::Post([request, self, name = std::move(name), &type] {
    auto bundle = self.lock();
    request->Finish(bundle ? bundle->LoadAsset(name, type) : nullptr);
  });
  return request;
}

}  // namespace engine
