/*
 * Checks how stored levels are loaded by id and used: their fields, the lightmaps they put into
 * the scene, the lookup in a scene's level list and what scripts can read and write. The fixture
 * packs the level files, two direction maps and a scene list into one bundle, writes a catalogue
 * for them and starts the loader, and the tests then fetch levels by id or path. The scene's
 * lightmap list is static state, so it is emptied before and after each test. Repeated loads of
 * one id share an object, which is how a change made by a script becomes visible in C++.
 */
#include <string>
#include <vector>

#include "platform/lua/engine_bindings.h"
#include "platform/lua/lua_env.h"
#include "platform/render/scene_lightmaps.h"
#include "rendering/level/level_bindings.h"
#include "rendering/level/scene_data.h"
#include "resources/loader_fixture.h"
#include "resources/lua/resource_bindings.h"
#include "support/console_capture.h"

namespace {

using engine::LogType;
using testing_support::ConsoleCapture;
using Tools::SceneEditor::LevelData;
using Tools::SceneEditor::SceneData;

// Encodes a real one-pixel texture, so that the image entries in the bundle hold bytes the loader
// can decode. The bytes are copied into a string because the bundle's other contents are strings
// too.
std::string Png() {
  const auto bytes = engine::Texture2D(1, 1).EncodeToPNG();
  return {bytes.begin(), bytes.end()};
}

// Builds the JSON of one level. An empty object name leaves the levelSceneObject key out
// altogether instead of storing an empty reference. The fish line id 4000000000 lies above the
// signed 32-bit limit of 2147483647, and the way points (0, 0, 0) and (3, 4, 0) are 5 apart, which
// at velocity 1 gives a duration of 5.
std::string Level(int id, int count, const std::string& object) {
  return R"({"type": "Tools.SceneEditor.LevelData", "sceneId": )" + std::to_string(id) +
         R"(, "levelPrefabPath": "Level/L01.prefab", "fishLineIds": [3, 4000000000], "lightmapCount": )" +
         std::to_string(count) + (object.empty() ? "" : R"(, "levelSceneObject": {"asset": ")" + object + R"("})") +
         R"(, "Fishing3DDatas": [{"ID": 9, "Desc": "arc", "MoveRadius": 2.5, "Datas": [
              {"WayPoint": {"x": 0, "y": 0, "z": 0}, "Velocity": 1},
              {"WayPoint": {"x": 3, "y": 4, "z": 0}, "Velocity": 1}]}]})";
}

class LevelDataTest : public LoaderFixture {
 protected:
  void SetUp() override {
    LoaderFixture::SetUp();
    BindLevelClasses();
    engine::SceneLightmaps::set_lightmaps({});
    const std::string dir = "mirel3d/res/Art_Res/Scene/LightMap/L01/";
    // Level 12 is complete, with two maps and a scene object. The others each bend one thing: 13
    // asks for no maps, 14 asks for one but has no scene object, and -5 has an object but a
    // negative count. The scene list puts 13 before 12 and ends with a file that does not exist.
    MakeBundle("level.bundle",
               {{"L01.prefab", R"({"type": "Template", "root": {"name": "L01"}})"},
                {"12.asset", Level(12, 2, "L01.prefab")},
                {"13.asset", Level(13, 0, "")},
                {"14.asset", Level(14, 1, "")},
                {"-5.asset", Level(-5, -1, "L01.prefab")},
                {"Lightmap-0_comp_dir.png", Png()},
                {"Lightmap-1_comp_dir.png", Png()},
                {"scenes.asset", R"({"type": "Tools.SceneEditor.SceneData",
                    "LevelDatas": [{"asset": "13.asset"}, {"asset": "12.asset"}, {"asset": "missing.asset"}]})"}});
    WriteCatalogue(*Map({{"mirel3d/res/Data/12.asset", "12", "level.bundle"},
                         {"mirel3d/res/Data/13.asset", "13", "level.bundle"},
                         {"mirel3d/res/Data/14.asset", "14", "level.bundle"},
                         {"mirel3d/res/Data/-5.asset", "-5", "level.bundle"},
                         {"mirel3d/res/Data/scenes.asset", "scenes", "level.bundle"},
                         {dir + "Lightmap-0_comp_dir.png", "Lightmap-0_comp_dir", "level.bundle"},
                         {dir + "Lightmap-1_comp_dir.png", "Lightmap-1_comp_dir", "level.bundle"}}),
                   *Depends({}));
    // Comes last, so that the loader finds the bundle and the catalogue already written.
    ResourceLoader::Init();
  }
  void TearDown() override {
    engine::SceneLightmaps::set_lightmaps({});
    LoaderFixture::TearDown();
  }

  // Three slots, a number that none of the levels asks for, so the size of the list alone tells
  // whether a call replaced it.
  static std::vector<engine::Lightmap> Three() {
    return {{std::make_shared<engine::Texture2D>(1, 1), nullptr}, {}, {}};
  }
};

TEST_F(LevelDataTest, LoadsTheStoredLevelByIdWithEveryField) {
  std::vector<std::string> asked;
  const int id = ResourceLoader::AddLoadAssetEvent([&](const std::string& s) { asked.push_back(s); });
  auto level = LevelData::GetLevelData(12);
  // The listener holds a reference to the local vector, so it has to be gone before that vector
  // is.
  ResourceLoader::RemoveLoadAssetEvent(id);
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(asked, std::vector<std::string>{"mirel3d/res/Data/12.asset"});
  // The counter is kept under the path in lower case, unlike the path the listener was given.
  EXPECT_EQ(Counters()["mirel3d/res/data/12.asset"], 1);
  EXPECT_EQ(level->sceneId, 12);
  EXPECT_EQ(level->levelPrefabPath, "Level/L01.prefab");
  ASSERT_TRUE(level->levelSceneObject);
  EXPECT_EQ(level->levelSceneObject->name(), "L01");
  EXPECT_EQ(level->fishLineIds, (std::vector<uint32_t>{3, 4000000000u}));
  ASSERT_EQ(level->Fishing3DDatas.size(), 1u);
  EXPECT_EQ(level->Fishing3DDatas[0].ID, 9u);
  EXPECT_FLOAT_EQ(level->Fishing3DDatas[0].MoveRadius, 2.5f);
  EXPECT_EQ(level->Fishing3DDatas[0].Datas.size(), 2u);
  EXPECT_EQ(level->lightmapCount, 2);
  // The stored level has no such key, and a field left out of the file keeps its empty default.
  EXPECT_TRUE(level->playerInspectorPoints.empty());
  // A negative id is a file name with a minus sign; an unknown id is null.
  EXPECT_NE(LevelData::GetLevelData(-5), nullptr);
  EXPECT_EQ(LevelData::GetLevelData(99), nullptr);
}

TEST_F(LevelDataTest, LevelLightmapsReplaceTheScenesInOrder) {
  engine::SceneLightmaps::set_lightmaps(Three());
  auto level = LevelData::GetLevelData(12);
  ASSERT_NE(level, nullptr);
  std::vector<std::string> asked;
  // Listening starts after the level itself is loaded, so that the list holds the requests for
  // lightmaps and nothing else.
  const int id = ResourceLoader::AddLoadAssetEvent([&](const std::string& s) { asked.push_back(s); });
  ConsoleCapture capture;
  EXPECT_TRUE(level->GetLevelLightmapData());
  ResourceLoader::RemoveLoadAssetEvent(id);
  const std::string dir = "mirel3d/res/Art_Res/Scene/LightMap/L01/";
  // Index by index, the direction map is asked for before the colour map, and a colour map that
  // cannot be found does not stop the following requests.
  EXPECT_EQ(asked, (std::vector<std::string>{dir + "Lightmap-0_comp_dir.png", dir + "Lightmap-0_comp_light.exr",
                                             dir + "Lightmap-1_comp_dir.png", dir + "Lightmap-1_comp_light.exr"}));
  const auto& maps = engine::SceneLightmaps::lightmaps();
  ASSERT_EQ(maps.size(), 2u);
  // The colour maps are not in the catalogue: their slots stay, empty.
  for (const auto& map : maps) {
    EXPECT_EQ(map.lightmapColor, nullptr);
    ASSERT_NE(map.lightmapDir, nullptr);
  }
  EXPECT_EQ(maps[1].lightmapDir->name(), "Lightmap-1_comp_dir");
  // The messages come in two groups: what was loaded for each index, and then what the scene's
  // slots hold afterwards. A map that is absent is written as null in both.
  EXPECT_EQ(capture.Count(LogType::Log, "贴图数量2"), 1);
  EXPECT_EQ(capture.Count(LogType::Log, "第1光照图片dir:Lightmap-1_comp_dir"), 1);
  EXPECT_EQ(capture.Count(LogType::Log, "第0光照图片light:null"), 1);
  EXPECT_EQ(capture.Count(LogType::Log, "场景中第1个的lightmapDir名字是Lightmap-1_comp_dir"), 1);
  EXPECT_EQ(capture.Count(LogType::Log, "场景中第0个的lightmapColor名字是null"), 1);
}

TEST_F(LevelDataTest, ZeroMapsEmptyTheSceneAndBadCountsChangeNothing) {
  struct Case {
    int id;
    bool ok;
    std::size_t left;
  };
  // Level 13 has no scene object either, yet succeeds, because a count of zero needs no maps and
  // simply empties the list. Level 14 fails for want of the object and -5 for its count, and both
  // leave the three slots alone.
  const Case cases[] = {{13, true, 0}, {14, false, 3}, {-5, false, 3}};
  for (const Case& c : cases) {
    // Refilled for each case, since the first one leaves the list empty.
    engine::SceneLightmaps::set_lightmaps(Three());
    auto level = LevelData::GetLevelData(c.id);
    ASSERT_NE(level, nullptr) << c.id;
    ConsoleCapture capture;
    EXPECT_EQ(level->GetLevelLightmapData(), c.ok) << c.id;
    EXPECT_EQ(engine::SceneLightmaps::lightmaps().size(), c.left) << c.id;
    EXPECT_EQ(capture.Count(LogType::Error, "cannot load"), c.ok ? 0 : 1) << c.id;
  }
}

TEST_F(LevelDataTest, SceneDataAnswersTheFirstLevelWithTheId) {
  auto scenes = ResourceLoader::LoadObj<SceneData>("mirel3d/res/Data/scenes.asset");
  ASSERT_NE(scenes, nullptr);
  ASSERT_EQ(scenes->LevelDatas.size(), 3u);
  // The entry that could not be loaded keeps its place as an empty reference, so the lookups below
  // have to step over index 2.
  EXPECT_FALSE(scenes->LevelDatas[2]);
  auto twin = std::make_shared<LevelData>();
  twin->sceneId = 12;
  // The twin has the same id as the entry at index 1 but stands at index 3, so the lookup must
  // stop at the first match. The entry is made from a raw pointer, and the local shared pointer
  // keeps the twin alive for the whole test.
  scenes->LevelDatas.emplace_back(twin.get());
  ASSERT_NE(scenes->GetLevelData(12), nullptr);
  EXPECT_EQ(scenes->GetLevelData(12), scenes->LevelDatas[1].Get());
  EXPECT_EQ(scenes->GetLevelData(13), scenes->LevelDatas[0].Get());
  EXPECT_EQ(scenes->GetLevelData(7), nullptr);
}

TEST_F(LevelDataTest, ScriptsReadLevelsAndABadLevelFailsTheirCall) {
  engine::lua::BindEngineClasses();
  BindAssetClasses();
  engine::SceneLightmaps::set_lightmaps(Three());
  engine::lua::LuaEnv env;
  // With its count lowered to 1, level 12 loads one map. Level 14 then raises an error that pcall
  // catches; the true passed to find makes it search for plain text instead of a pattern.
  auto result = env.DoString(R"(
    local L = Tools.SceneEditor.LevelData
    local level = L.GetLevelData(12)
    level.lightmapCount = 1
    level:GetLevelLightmapData()
    local bad = L.GetLevelData(14)
    local ok, err = pcall(function() bad:GetLevelLightmapData() end)
    return level.sceneId, level.fishLineIds[2], level.levelSceneObject.name, L.GetLevelData(99) == nil, ok,
           tostring(err):find("unusable", 1, true) ~= nil
  )");
  ASSERT_TRUE(result.has_value());
  ASSERT_EQ(result->size(), 6u);
  EXPECT_EQ((*result)[0].AsInteger(), 12);
  EXPECT_EQ((*result)[1].AsInteger(), 4000000000);
  EXPECT_EQ((*result)[2].AsString(), "L01");
  EXPECT_EQ((*result)[3].AsBool(), true);
  EXPECT_EQ((*result)[4].AsBool(), false);
  EXPECT_EQ((*result)[5].AsBool(), true);
  // One slot is the result of the good call; the failed call after it has changed nothing.
  EXPECT_EQ(engine::SceneLightmaps::lightmaps().size(), 1u);
}

// The level's 3D path records cross by value, with the record's fields; a
// record written back keeps the defaults of what it leaves out and has its
// durations recomputed.
TEST_F(LevelDataTest, ScriptsReadAndReplaceTheLevelsPathRecords) {
  engine::lua::BindEngineClasses();
  BindAssetClasses();
  engine::lua::LuaEnv env;
  // Reading Fishing3DDatas gives the script its own table, so edits stay there until the whole
  // list is assigned back. The second record leaves out most fields, down to two coordinates of
  // its way point, to bring out the defaults.
  ASSERT_TRUE(env.DoString(R"(
    local level = Tools.SceneEditor.LevelData.GetLevelData(12)
    local records = level.Fishing3DDatas
    local arc = records[1]
    assert(#records == 1 and arc.ID == 9 and arc.Desc == "arc" and arc.MoveRadius == 2.5 and arc.RandomPointCount == 0)
    assert(#arc.Datas == 2 and arc.Datas[2].WayPoint.x == 3 and arc.Datas[2].WayPoint.y == 4)
    assert(arc.Datas[1].Scale.x == 1 and arc.Datas[1].Duration == 5 and arc.Datas[1].AnimationName == "")
    arc.Desc = "changed"
    assert(level.Fishing3DDatas[1].Desc == "arc", "a read is a copy")
    records[2] = {ID = 10, Datas = {{WayPoint = {x = 1}, Duration = 2, StaySec = 1}, {Duration = 3}}}
    level.Fishing3DDatas = records
  )"));
  // Loading the id again returns the object the script has changed, not a fresh reading of the
  // file.
  auto level = LevelData::GetLevelData(12);
  ASSERT_EQ(level->Fishing3DDatas.size(), 2u);
  EXPECT_EQ(level->Fishing3DDatas[0].Desc, "changed");
  const auto& added = level->Fishing3DDatas[1];
  EXPECT_EQ(added.ID, 10u);
  // The first point's 2 and its stay of 1 add up to 3. The last point's own duration of 3 is not
  // counted, or the sum would be 6. RealDuration leaves out the stay and comes to 2.
  EXPECT_FLOAT_EQ(added.Duration, 3.0f) << "recomputed: the first point's time and stay";
  EXPECT_FLOAT_EQ(added.RealDuration, 2.0f);
  ASSERT_EQ(added.Datas.size(), 2u);
  EXPECT_FLOAT_EQ(added.Datas[0].WayPoint.x, 1.0f);
  EXPECT_FLOAT_EQ(added.Datas[0].Scale.y, 1.0f) << "a missing vector keeps its default";
  EXPECT_FLOAT_EQ(added.Datas[1].Velocity, 1.0f);
  ConsoleCapture console;
  // A number where a vector's table belongs makes the assignment fail as a whole, so the two
  // records from before are still there.
  EXPECT_FALSE(env.DoString(R"(Tools.SceneEditor.LevelData.GetLevelData(12).Fishing3DDatas = {{Datas = {{WayPoint = 5}}}})"));
  EXPECT_EQ(level->Fishing3DDatas.size(), 2u) << "a misfit changes nothing";
}

}  // namespace
