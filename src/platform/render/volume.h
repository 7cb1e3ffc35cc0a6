// Volumes: scene components that carry a profile of post-process components
// (bloom, colour adjustments, ...) for the cameras whose volume layers they
// are on. A profile's component types are registered by name
// (VolumeComponentTypes) by the library that draws them; the engine only
// holds them. Profiles (".asset") are JSON:
//   {"type": "VolumeProfile", "components": [{"type": "RvBloom", "active": true, ...}]}
// A component of an unknown type, or one its type refuses, is logged and left out.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/assets/asset.h"
#include "platform/object/behaviour.h"
#include "platform/object/object.h"

namespace engine {

class VolumeComponent : public Object {
 public:
  bool active = true;
};

class VolumeProfile : public Asset {
 public:
  NOX_ASSET_CLASS();
  static std::shared_ptr<Asset> FromJson(const nlohmann::json& json, AssetLoadContext& context);

  std::vector<std::shared_ptr<VolumeComponent>> components;
};

class VolumeComponentTypes {
 public:
  // Fills a new component from its profile entry; throws to refuse it.
  using Reader = std::function<std::shared_ptr<VolumeComponent>(const nlohmann::json& entry)>;
  static void Register(std::string name, std::type_index type, Reader reader);
  template <class T>
  static void Register(std::string name, Reader reader) {
    Register(std::move(name), typeid(T), std::move(reader));
  }
  // The registered name of the component's own type; "" when it has none.
  static const std::string& NameOf(const VolumeComponent& component);

 private:
  friend class VolumeProfile;
  static const Reader* Find(std::string_view name);
};

class Volume : public Behaviour {
 public:
  static void RegisterType();

  bool isGlobal = true;
  float priority = 0.0f;
  float weight = 1.0f;
  Handle<VolumeProfile> sharedProfile;
};

}  // namespace engine
