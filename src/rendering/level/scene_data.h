// The list of a game's levels:
//   {"type": "Tools.SceneEditor.SceneData", "LevelDatas": [{"asset": "Data/12.asset"}, ...]}
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "rendering/level/level_data.h"

namespace Tools::SceneEditor {

class SceneData : public engine::Asset {
 public:
  NOX_ASSET_CLASS();

  static std::shared_ptr<engine::Asset> FromJson(const nlohmann::json& json, engine::AssetLoadContext& context);

  std::vector<engine::Handle<LevelData>> LevelDatas;

  // The first level in list order with that id; null when none has it.
  LevelData* GetLevelData(int32_t sceneId) const;

 private:
  // The stored levels stay loaded with the list that names them.
  std::vector<std::shared_ptr<LevelData>> stored_levels_;
};

}  // namespace Tools::SceneEditor
