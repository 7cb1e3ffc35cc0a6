/*
 * Loads volume profiles from JSON and describes the Volume component's fields to the component
 * registry. FromJson hands each entry to the reader registered under its type name, and the
 * accepted components keep the order of the entries. Types must be registered before a profile
 * that uses them is loaded; registering one later does not bring back an entry already left out.
 */
#include "platform/render/volume.h"

#include <map>
#include <stdexcept>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "platform/assets/asset_load_context.h"
#include "platform/console/console.h"
#include "platform/object/component_registry.h"

namespace engine {

NOX_ASSET_TYPE(VolumeProfile, Asset, "VolumeProfile")

namespace {

// One registration fills both maps: readers serve Find during loading, names serve NameOf.
struct Types {
  std::map<std::string, VolumeComponentTypes::Reader, std::less<>> readers;
  std::unordered_map<std::type_index, std::string> names;
};

Types& TheTypes() {
  static Types types;
  return types;
}

}  // namespace

void VolumeComponentTypes::Register(std::string name, std::type_index type, Reader reader) {
  Types& types = TheTypes();
  // The name is copied here because the next line moves it. A type registered under two names can
  // be loaded by either, but NameOf answers with the later one.
  types.names[type] = name;
  types.readers[std::move(name)] = std::move(reader);
}

const VolumeComponentTypes::Reader* VolumeComponentTypes::Find(std::string_view name) {
  const Types& types = TheTypes();
  const auto it = types.readers.find(name);
  return it == types.readers.end() ? nullptr : &it->second;
}

const std::string& VolumeComponentTypes::NameOf(const VolumeComponent& component) {
  static const std::string none;
  const Types& types = TheTypes();
  // Looks up the exact type, so a subclass does not inherit the registered name of its base.
  const auto it = types.names.find(typeid(component));
  return it == types.names.end() ? none : it->second;
}

std::shared_ptr<Asset> VolumeProfile::FromJson(const nlohmann::json& json, AssetLoadContext& context) {
  auto profile = std::make_shared<VolumeProfile>();
  // A component this build cannot make is left out (logged); the rest stay.
  for (const auto& entry : json.value("components", nlohmann::json::array())) {
    const std::string type = entry.is_object() ? entry.value("type", std::string()) : std::string();
    const VolumeComponentTypes::Reader* reader = VolumeComponentTypes::Find(type);
    if (!reader) {
      Console::Error("Volume profile '" + context.asset_name() + "': unknown component type '" + type +
                     "'; it is left out");
      continue;
    }
    std::shared_ptr<VolumeComponent> component;
    try {
      // A reader refuses an entry by throwing; it must not return null, since the result is
      // dereferenced after the try block.
      component = (*reader)(entry);
    } catch (const std::exception& e) {
      Console::Error("Volume profile '" + context.asset_name() + "': component '" + type + "' is unusable (" +
                     e.what() + "); it is left out");
      continue;
    }
    // Set after the reader has run, so the entry's flag, or true without one, replaces what the
    // reader chose.
    component->active = entry.value("active", true);
    profile->components.push_back(std::move(component));
  }
  return profile;
}

void Volume::RegisterType() {
  NOX_COMPONENT(Volume, "Volume", Behaviour)
      .Field("isGlobal", &Volume::isGlobal)
      .Field("priority", &Volume::priority)
      .Field("weight", &Volume::weight)
      .Ref("sharedProfile", &Volume::sharedProfile);
}

}  // namespace engine
