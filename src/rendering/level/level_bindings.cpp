// Vectors of four floats cross as arrays {x, y, z, w}.
#include "rendering/level/level_bindings.h"

#include <stdexcept>
#include <vector>

#include <glm/vec4.hpp>

#include "fishing/lua/path_record_lua.h"
#include "platform/assets/asset.h"
#include "platform/lua/lua_bind.h"
#include "rendering/level/bake_data.h"
#include "rendering/level/prefab_lightmap_data.h"
#include "rendering/level/scene_data.h"

namespace {

using Tools::SceneEditor::BakeData;
using Tools::SceneEditor::LevelData;
using Tools::SceneEditor::SceneData;

std::vector<float> ToArray(const glm::vec4& v) { return {v.x, v.y, v.z, v.w}; }

// `where` opens the error text, so the script's author sees which property got the wrong count.
// {1, 2, 3} throws instead of leaving w to a default.
glm::vec4 FromArray(const std::vector<float>& a, const char* where) {
  if (a.size() != 4) throw std::runtime_error(std::string(where) + ": four numbers expected");
  return {a[0], a[1], a[2], a[3]};
}

}  // namespace

void BindLevelClasses() {
  // The work sits in the initialiser of a function-local static, so it runs once however often the
  // function is called. Should it throw, the static stays uninitialised and the next call tries
  // again.
  static const bool done = [] {
    engine::AssetTypes::Register<LevelData>();
    engine::AssetTypes::Register<SceneData>();
    using engine::lua::Bind;
    Bind<LevelData>("Tools.SceneEditor.LevelData")
        .Base<engine::Asset>()
        .Property("sceneId", &LevelData::sceneId)
        .Property("levelPrefabPath", &LevelData::levelPrefabPath)
        .Property("levelSceneObject", &LevelData::levelSceneObject)
        .Property("playerInspectorPoints", &LevelData::playerInspectorPoints)
        .Property("fishLineIds", &LevelData::fishLineIds)
        // The level's 3D path records, as tables by value.
        .Property("Fishing3DDatas", &LevelData::Fishing3DDatas)
        .Property("lightmapCount", &LevelData::lightmapCount)
        // The loader's cache keeps the asset; the script holds it weakly.
        .Static("GetLevelData", [](int32_t sceneId) { return LevelData::GetLevelData(sceneId).get(); })
        .Method("GetLevelLightmapData", [](LevelData& level) {
          // Turns the false result into a script error; by then the reason is logged and the
          // scene's lightmaps are unchanged.
          if (!level.GetLevelLightmapData())
            throw std::runtime_error("GetLevelLightmapData: the level's lightmap settings are unusable");
        });
    Bind<SceneData>("Tools.SceneEditor.SceneData")
        .Base<engine::Asset>()
        .Property("LevelDatas", &SceneData::LevelDatas)
        .Method("GetLevelData", &SceneData::GetLevelData);
    // Setting these fields after the object woke does not touch the renderer; the script has to
    // call Awake to apply them.
    Bind<BakeData>("Tools.SceneEditor.BakeData")
        .Base<engine::Object>()
        .Property("lightmapIndex", &BakeData::lightmapIndex)
        .Property(
            "lightmapScaleOffset", [](BakeData& b) { return ToArray(b.lightmapScaleOffset); },
            [](BakeData& b, std::vector<float> v) {
              // The length is checked before the assignment, so a bad array leaves the old vector.
              // The getter returns a fresh array, so changing one element means assigning the
              // whole array back.
              b.lightmapScaleOffset = FromArray(v, "BakeData.lightmapScaleOffset");
            })
        .Method("Awake", &BakeData::Awake);
    // Scripts get a constructor here and no properties or methods.
    Bind<PrefabLightmapData>("PrefabLightmapData").Constructor<>();
    return true;
  }();
  (void)done;
}
