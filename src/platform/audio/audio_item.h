// The audio package's catalogue: categories of items, items of sub-items.
#pragma once

#include <string>
#include <vector>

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

}  // namespace engine
