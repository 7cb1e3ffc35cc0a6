// A renderer asset: the features a renderer runs, in order, with their
// settings, and the layers its own opaque and transparent stages draw.
//   {"type": "RendererData", "opaqueLayerMask": -1, "transparentLayerMask": ["Default", "UI"],
//    "rendererFeatures": [{"type": "OverrideCameraRenderFeature", "name": "OverrideCameraRenderFeature",
//                          "isActive": true, ...the feature's own settings...}]}
// A layer mask is a number or a list of layer names. Feature types are
// registered by name (RenderFeatureTypes) from the libraries'
// registration functions; an entry of an unknown type, or one its type
// refuses, is logged and left out.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <glm/vec4.hpp>
#include <nlohmann/json_fwd.hpp>

#include "platform/assets/asset.h"
#include "platform/render/render_feature.h"

namespace engine {

class RendererData : public Asset {
 public:
  NOX_ASSET_CLASS();

  static std::shared_ptr<Asset> FromJson(const nlohmann::json& json, AssetLoadContext& context);

  std::vector<std::shared_ptr<RenderFeature>> rendererFeatures;
  uint32_t opaqueLayerMask = 0xFFFFFFFFu;
  uint32_t transparentLayerMask = 0xFFFFFFFFu;
};

class RenderFeatureTypes {
 public:
  // Fills a new feature from its entry of the renderer asset; throws with a
  // reason to refuse the entry.
  using Reader = std::function<std::shared_ptr<RenderFeature>(const nlohmann::json& entry, AssetLoadContext& context)>;

  static void Register(std::string name, std::type_index type, Reader reader);
  template <class T>
  static void Register(std::string name, Reader reader) {
    Register(std::move(name), typeid(T), std::move(reader));
  }
  static const Reader* Find(std::string_view name);
  // The registered name of the feature's own type; "" when it has none.
  static const std::string& NameOf(const RenderFeature& feature);

  // A number, or a list of layer names; throws for an unknown name.
  static uint32_t LayerMaskFrom(const nlohmann::json& value);
  // One to four numbers; the rest are 0.
  static glm::vec4 VectorFrom(const nlohmann::json& value);
};

}  // namespace engine
