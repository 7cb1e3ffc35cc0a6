// The audio package's catalogue: categories of items, items of sub-items.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/object/object.h"
#include "platform/object/scene_object.h"

namespace engine {

struct AudioSubItem {
  // The clip's name; empty while the sub-item has no clip loaded.
  std::string clip;
  // The asset path that loads the clip on first play.
  std::string ClipPath;
};

struct AudioItem {
  std::string Name;
  std::vector<AudioSubItem> subItems;
};

struct AudioCategory {
  std::string Name;
  std::vector<AudioItem> AudioItems;
  Handle<SceneObject> AudioObjectPrefab;
};

// The catalogue's stored form in a controller's template:
//   [{"Name": "sfx", "AudioItems": [{"Name": "coin", "subItems": [{"clip": "", "ClipPath": "a/coin.ogg"}]}]}]
// A category's own audio-object template is not part of it (templates keep
// object references in reference fields only); the controller's is used.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(AudioSubItem, clip, ClipPath)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(AudioItem, Name, subItems)
inline void to_json(nlohmann::json& j, const AudioCategory& c) { j = {{"Name", c.Name}, {"AudioItems", c.AudioItems}}; }
inline void from_json(const nlohmann::json& j, AudioCategory& c) {
  c.Name = j.value("Name", std::string());
  c.AudioItems = j.value("AudioItems", std::vector<AudioItem>());
}

}  // namespace engine
