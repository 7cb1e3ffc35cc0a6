/*
 * Reads a shader variant collection from JSON, throwing on a malformed list so that no partly read
 * collection comes out.
 */
#include "platform/assets/shader_variant_collection.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

namespace engine {

NOX_ASSET_TYPE(ShaderVariantCollection, Asset, "ShaderVariantCollection")

std::shared_ptr<Asset> ShaderVariantCollection::FromJson(const nlohmann::json& json, AssetLoadContext&) {
  std::vector<std::string> variants;
  // Leaving the member out gives an empty collection, but a member that is present must be an
  // array, so null is refused.
  if (auto it = json.find("variants"); it != json.end()) {
    if (!it->is_array()) throw std::runtime_error("\"variants\" is not a list");
    for (const auto& v : *it) {
      if (!v.is_string()) throw std::runtime_error("a variant is not a text");
      variants.push_back(v.get<std::string>());
    }
  }
  // The constructor is private and out of make_shared's reach, hence the plain new.
  return std::shared_ptr<ShaderVariantCollection>(new ShaderVariantCollection(std::move(variants)));
}

}  // namespace engine
