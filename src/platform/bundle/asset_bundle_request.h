// Asynchronous bundle and asset loads. The work runs on the main thread when
// the frame loop drains its dispatcher, so a request is never done in the
// frame that made it; routines await it like any other operation.
#pragma once

#include <memory>
#include <string>

#include "platform/bundle/asset_bundle.h"
#include "platform/engine/async_operation.h"

namespace engine {

class AssetBundleCreateRequest : public AsyncOperation {
 public:
  // None once done when the file is missing or not a bundle.
  const std::shared_ptr<AssetBundle>& assetBundle() const { return bundle_; }

 private:
  friend class AssetBundle;
  void Finish(std::shared_ptr<AssetBundle> bundle);
  std::shared_ptr<AssetBundle> bundle_;
};

class AssetBundleRequest : public AsyncOperation {
 public:
  // None once done when the bundle has no such asset of the asked type.
  const std::shared_ptr<Asset>& asset() const { return asset_; }

 private:
  friend class AssetBundle;
  void Finish(std::shared_ptr<Asset> asset);
  std::shared_ptr<Asset> asset_;
};

}  // namespace engine
