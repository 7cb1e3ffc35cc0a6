/*
 * Turns the JSON of a renderer asset into two layer masks and an ordered list of render features.
 * Feature types are first entered in a process-wide table; FromJson then finds the reader for each
 * entry's type and lets it build the feature, so a type has to be registered before an asset that
 * uses it is loaded. A malformed layer mask, unlike a refused feature, throws out of the whole
 * load.
 */
#include "platform/render/renderer_data.h"

#include <map>
#include <stdexcept>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "platform/assets/asset_load_context.h"
#include "platform/console/console.h"
#include "platform/object/layer_mask.h"

namespace engine {

NOX_ASSET_TYPE(RendererData, Asset, "RendererData")

namespace {

// Two directions of one registration: name to reader for loading, C++ type to name for NameOf.
// std::less<> lets Find search by string_view without building a string.
struct Types {
  std::map<std::string, RenderFeatureTypes::Reader, std::less<>> readers;
  std::unordered_map<std::type_index, std::string> names;
};

Types& TheTypes() {
  static Types types;
  return types;
}

}  // namespace

void RenderFeatureTypes::Register(std::string name, std::type_index type, Reader reader) {
  Types& types = TheTypes();
  // Copies the name before the next line moves it away, so these two lines cannot be swapped.
  types.names[type] = name;
  types.readers[std::move(name)] = std::move(reader);
}

const RenderFeatureTypes::Reader* RenderFeatureTypes::Find(std::string_view name) {
  const Types& types = TheTypes();
  const auto it = types.readers.find(name);
  return it == types.readers.end() ? nullptr : &it->second;
}

const std::string& RenderFeatureTypes::NameOf(const RenderFeature& feature) {
  static const std::string none;
  const Types& types = TheTypes();
  // The match is on the exact type: a class derived from a registered feature needs its own
  // registration to have a name.
  const auto it = types.names.find(typeid(feature));
  return it == types.names.end() ? none : it->second;
}

uint32_t RenderFeatureTypes::LayerMaskFrom(const nlohmann::json& value) {
  // The cast keeps the low 32 bits, so -1 becomes 0xFFFFFFFF, a mask with all layers set.
  if (value.is_number_integer()) return static_cast<uint32_t>(value.get<int64_t>());
  if (!value.is_array()) throw std::invalid_argument("a layer mask is a number or a list of layer names");
  uint32_t mask = 0;
  for (const auto& name : value) {
    const int layer = name.is_string() ? LayerMask::NameToLayer(name.get<std::string>()) : -1;
    if (layer < 0) throw std::invalid_argument("no layer is named " + name.dump());
    // Layers 0 and 5 give 1 | 32 = 33; an empty list leaves the mask 0, which selects no layer.
    mask |= 1u << layer;
  }
  return mask;
}

glm::vec4 RenderFeatureTypes::VectorFrom(const nlohmann::json& value) {
  const auto v = value.get<std::vector<float>>();
  if (v.empty() || v.size() > 4) throw std::invalid_argument("a vector has one to four numbers");
  glm::vec4 out{0.0f};
  // [0.5, 2] becomes (0.5, 2, 0, 0).
  for (std::size_t i = 0; i < v.size(); ++i) out[static_cast<int>(i)] = v[i];
  return out;
}

std::shared_ptr<Asset> RendererData::FromJson(const nlohmann::json& json, AssetLoadContext& context) {
  auto data = std::make_shared<RendererData>();
  if (const auto m = json.find("opaqueLayerMask"); m != json.end())
    data->opaqueLayerMask = RenderFeatureTypes::LayerMaskFrom(*m);
  if (const auto m = json.find("transparentLayerMask"); m != json.end())
    data->transparentLayerMask = RenderFeatureTypes::LayerMaskFrom(*m);
  // An entry this build cannot make is left out (logged), so the renderer
  // keeps the features it can run.
  for (const auto& entry : json.value("rendererFeatures", nlohmann::json::array())) {
    const std::string type = entry.is_object() ? entry.value("type", std::string()) : std::string();
    const RenderFeatureTypes::Reader* reader = RenderFeatureTypes::Find(type);
    if (!reader) {
      Console::Error("Renderer '" + context.asset_name() + "': unknown render feature type '" + type +
                     "'; that feature is left out");
      continue;
    }
    std::shared_ptr<RenderFeature> feature;
    try {
      feature = (*reader)(entry, context);
    } catch (const std::exception& e) {
      Console::Error("Renderer '" + context.asset_name() + "': render feature '" + entry.value("name", type) +
                     "' is unusable (" + e.what() + "); it is left out");
      continue;
    }
    // Name and active flag are common to all feature types and are set after the reader, replacing
    // what it may have set. The type name stands in for a missing name.
    feature->set_name(entry.value("name", type));
    feature->isActive = entry.value("isActive", true);
    data->rendererFeatures.push_back(std::move(feature));
  }
  return data;
}

}  // namespace engine
