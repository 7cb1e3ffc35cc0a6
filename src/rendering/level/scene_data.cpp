/*
 * Reads a level list from its JSON form and finds levels by id, searching in the order the file
 * lists them.
 */
#include "rendering/level/scene_data.h"

#include <nlohmann/json.hpp>

#include "platform/assets/asset_load_context.h"

namespace Tools::SceneEditor {

NOX_ASSET_TYPE(SceneData, engine::Asset, "Tools.SceneEditor.SceneData")

std::shared_ptr<engine::Asset> SceneData::FromJson(const nlohmann::json& json, engine::AssetLoadContext& context) {
  auto data = std::make_shared<SceneData>();
  if (const auto it = json.find("LevelDatas"); it != json.end())
    for (const nlohmann::json& entry : *it) {
      // An entry that does not load keeps its place as an empty reference.
      std::shared_ptr<LevelData> level;
      if (entry.is_object() && entry.contains("asset"))
        level = context.LoadReference<LevelData>(entry.at("asset").get<std::string>());
      // `level.get()` has to be read here, because the move below leaves `level` empty.
      data->LevelDatas.emplace_back(level.get());
      if (level) data->stored_levels_.push_back(std::move(level));
    }
  return data;
}

LevelData* SceneData::GetLevelData(int32_t sceneId) const {
  // Empty references are skipped by the first test, so no id is read through a null level.
  for (const auto& level : LevelDatas)
    if (level && level->sceneId == sceneId) return level.Get();
  return nullptr;
}

}  // namespace Tools::SceneEditor
