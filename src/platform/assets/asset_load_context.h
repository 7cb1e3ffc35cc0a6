// What a JSON asset's loader may reach while it builds the asset: the name of
// the file being loaded (for messages) and the other assets of the same source
// (built-in resources or one bundle) by their path with ending.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/assets/asset.h"

namespace engine {

class AssetLoadContext {
 public:
  // Gives the asset at a path with ending inside the source, or null (logged by the resolver).
  using Resolver = std::function<std::shared_ptr<Asset>(std::string_view path)>;

  explicit AssetLoadContext(std::string asset_name, Resolver resolver = {})
      : asset_name_(std::move(asset_name)), resolver_(std::move(resolver)) {}

  const std::string& asset_name() const { return asset_name_; }

  // The referenced asset when it loads and is of `type` (or derived); null with a warning otherwise.
  std::shared_ptr<Asset> LoadReference(std::string_view path, const AssetType& type);
  template <class T>
  std::shared_ptr<T> LoadReference(std::string_view path) {
    return std::static_pointer_cast<T>(LoadReference(path, T::StaticType()));
  }

 private:
  std::string asset_name_;
  Resolver resolver_;
};

}  // namespace engine
