// A collection of shader variants to prepare before they are first drawn
// (".shadervariants" or ".asset" files):
//   {"type": "ShaderVariantCollection", "variants": ["Unlit/Texture", "UI/Default FOG_ON"]}
// The headless renderer compiles nothing: warming up only marks the
// collection warmed, which is all its callers can observe.
#pragma once

#include <string>
#include <vector>

#include "platform/assets/asset.h"

namespace engine {

class ShaderVariantCollection : public Asset {
 public:
  NOX_ASSET_CLASS();

  static std::shared_ptr<Asset> FromJson(const nlohmann::json& json, AssetLoadContext& context);

  int variantCount() const { return static_cast<int>(variants_.size()); }
  const std::vector<std::string>& variants() const { return variants_; }
  bool isWarmedUp() const { return warmed_up_; }
  void WarmUp() { warmed_up_ = true; }

 private:
  explicit ShaderVariantCollection(std::vector<std::string> variants) : variants_(std::move(variants)) {}

  std::vector<std::string> variants_;
  bool warmed_up_ = false;
};

}  // namespace engine
