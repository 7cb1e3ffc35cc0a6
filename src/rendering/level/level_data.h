// The per-level settings of a 3D fishing scene, stored as an asset
// "mirel3d/res/Data/<sceneId>.asset":
//   {"type": "Tools.SceneEditor.LevelData", "sceneId": 12,
//    "levelPrefabPath": "...", "levelSceneObject": {"asset": "Level/L01.prefab"},
//    "fishLineIds": [3, 4], "Fishing3DDatas": [{...3D path record...}],
//    "lightmapCount": 2}
// The level object's name is the folder of the level's lightmap files.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fishing/path/fishing_data.h"
#include "platform/assets/asset.h"
#include "platform/object/transform.h"

namespace Tools::SceneEditor {

class LevelData : public engine::Asset {
 public:
  NOX_ASSET_CLASS();

  static std::shared_ptr<engine::Asset> FromJson(const nlohmann::json& json, engine::AssetLoadContext& context);

  int32_t sceneId = 0;
  std::string levelPrefabPath;
  // A template in the stored form (its name is the template's), or any live
  // object the scripts put here.
  engine::Handle<engine::Object> levelSceneObject;
  std::vector<engine::Handle<engine::Transform>> playerInspectorPoints;
  std::vector<uint32_t> fishLineIds;
  std::vector<UnusedInScript::Fishing3DDatas> Fishing3DDatas;
  int32_t lightmapCount = 0;

  // The level asset of `sceneId` through the resource loader (which counts a
  // reference on its path); null when the loader has none.
  static std::shared_ptr<LevelData> GetLevelData(int32_t sceneId);

  // Loads the level's lightmaps and puts them in place of the scene's. False,
  // with the reason logged and the scene's lightmaps untouched, when the
  // count is negative or maps are asked for without a level object.
  bool GetLevelLightmapData() const;

 private:
  // Keeps the stored level template loaded while the handle points at it.
  std::shared_ptr<engine::Asset> stored_level_object_;
};

}  // namespace Tools::SceneEditor
