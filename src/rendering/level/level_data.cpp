/*
 * Builds a level's settings from its JSON asset and, on request, turns its lightmap count into
 * loaded textures. FromJson fills the record, and GetLevelData fetches it by scene id.
 * GetLevelLightmapData then needs both the count and the level object, because the texture paths
 * are built from that object's name. It replaces the scene's lightmap list as a whole and logs
 * what the list holds afterwards.
 */
#include "rendering/level/level_data.h"

#include <nlohmann/json.hpp>

#include "platform/assets/asset_load_context.h"
#include "platform/console/console.h"
#include "platform/render/scene_lightmaps.h"
#include "platform/text/format.h"
#include "resources/loader/resource_loader.h"

namespace Tools::SceneEditor {
namespace {

constexpr const char* kLightmapFolder = "mirel3d/res/Art_Res/Scene/LightMap/";

std::string TextureText(const std::shared_ptr<engine::Texture2D>& texture) {
  return texture ? texture->name() : std::string("null");
}

}  // namespace

NOX_ASSET_TYPE(LevelData, engine::Asset, "Tools.SceneEditor.LevelData")

std::shared_ptr<engine::Asset> LevelData::FromJson(const nlohmann::json& json, engine::AssetLoadContext& context) {
  auto level = std::make_shared<LevelData>();
  level->sceneId = json.value("sceneId", 0);
  level->levelPrefabPath = json.value("levelPrefabPath", std::string());
  // Any other form leaves the handle empty, which GetLevelLightmapData later accepts only with a
  // count of zero.
  if (const auto it = json.find("levelSceneObject"); it != json.end() && it->is_object() && it->contains("asset")) {
    level->stored_level_object_ =
        context.LoadReference(it->at("asset").get<std::string>(), engine::Asset::StaticType());
    level->levelSceneObject = level->stored_level_object_.get();
  }
  level->fishLineIds = json.value("fishLineIds", std::vector<uint32_t>{});
  // Each record is turned back into text because its parser takes a string; file order is kept.
  if (const auto it = json.find("Fishing3DDatas"); it != json.end())
    for (const nlohmann::json& record : *it)
      level->Fishing3DDatas.push_back(UnusedInScript::Fishing3DDatas::ParseFromEx(record.dump()));
  level->lightmapCount = json.value("lightmapCount", 0);
  return level;
}

std::shared_ptr<LevelData> LevelData::GetLevelData(int32_t sceneId) {
  return ResourceLoader::LoadObj<LevelData>(engine::Format("mirel3d/res/Data/{0}.asset", sceneId));
}

bool LevelData::GetLevelLightmapData() const {
  engine::Console::Log(engine::Format("贴图数量{0}", lightmapCount));
  // Checked before anything loads so a bad level leaves the scene's maps as they were.
  if (lightmapCount < 0) {
    engine::Console::Error(engine::Format("LevelData {0}: cannot load lightmaps: lightmapCount {1} is negative",
                                          sceneId, lightmapCount));
    return false;
  }
  if (lightmapCount > 0 && !levelSceneObject) {
    engine::Console::Error(engine::Format(
        "LevelData {0}: cannot load {1} lightmaps: no levelSceneObject names their folder", sceneId, lightmapCount));
    return false;
  }
  // The cast relies on the negative check above, as -1 would become the largest size. A count of
  // zero gives an empty list, which removes the scene's lightmaps.
  std::vector<engine::Lightmap> list(static_cast<std::size_t>(lightmapCount));
  // The object's name is read only for a positive count, since at zero the handle may be null.
  const std::string folder = lightmapCount > 0 ? kLightmapFolder + levelSceneObject->name() + "/" : std::string();
  for (int32_t i = 0; i < lightmapCount; ++i) {
    // For a level object named L01, index 0 reads L01/Lightmap-0_comp_dir.png and
    // L01/Lightmap-0_comp_light.exr under the lightmap folder.
    auto dir = ResourceLoader::LoadObj<engine::Texture2D>(engine::Format("{0}Lightmap-{1}_comp_dir.png", folder, i));
    auto light =
        ResourceLoader::LoadObj<engine::Texture2D>(engine::Format("{0}Lightmap-{1}_comp_light.exr", folder, i));
    engine::Console::Log(engine::Format("第{0}光照图片light:{1}", i, TextureText(light)));
    engine::Console::Log(engine::Format("第{0}光照图片dir:{1}", i, TextureText(dir)));
    // Colour comes first, then direction. The move empties both pointers, so it has to follow the
    // logging. A null texture still takes its slot, which keeps later indexes right.
    list[static_cast<std::size_t>(i)] = {std::move(light), std::move(dir)};
  }
  engine::SceneLightmaps::set_lightmaps(std::move(list));
  const auto& now = engine::SceneLightmaps::lightmaps();
  for (std::size_t j = 0; j < now.size(); ++j) {
    engine::Console::Log(engine::Format("场景中第{0}个的lightmapColor名字是{1}", j, TextureText(now[j].lightmapColor)));
    engine::Console::Log(engine::Format("场景中第{0}个的lightmapDir名字是{1}", j, TextureText(now[j].lightmapDir)));
  }
  return true;
}

}  // namespace Tools::SceneEditor
