/*
 * Checks the two components that point renderers at lightmaps. PrefabLightmapData appends its own
 * maps to the scene's static list and shifts its renderers' indices by the length the list had
 * before; BakeData writes a fixed index and scale-offset to the renderer beside it. The fixture
 * begins with three scene maps, so the first instance's two maps land in slots 3 and 4.
 * PrefabLightmapData does its work in a tick, which leaves time to fill its fields after
 * AddComponent, while BakeData acts as soon as it is added.
 */
#include <memory>
#include <vector>

#include <map>
#include <string>

#include "platform/assets/asset_file.h"
#include "platform/assets/template.h"
#include "platform/engine/engine.h"
#include "platform/platform_registration.h"
#include "rendering/rendering_registration.h"
#include "platform/object/scene_object.h"
#include "platform/render/scene_lightmaps.h"
#include "rendering/level/bake_data.h"
#include "rendering/level/prefab_lightmap_data.h"
#include "support/console_capture.h"
#include "support/engine_fixture.h"

namespace {

using engine::LogType;
using engine::ObjectRenderer;
using testing_support::ConsoleCapture;
using Tools::SceneEditor::BakeData;

// Every call makes a new texture, so comparing pointers is enough to tell which map sits in a
// slot.
std::shared_ptr<engine::Texture2D> Tex() { return std::make_shared<engine::Texture2D>(1, 1); }

class LightmapComponents : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::SceneLightmaps::set_lightmaps({{Tex(), Tex()}, {Tex(), Tex()}, {Tex(), Tex()}});
  }
  void TearDown() override {
    // The static list shares ownership of the textures, so it is emptied here and does not keep
    // them for the next test.
    engine::SceneLightmaps::set_lightmaps({});
    EngineTest::TearDown();
  }

  // An instance carrying two maps, its one renderer baked into the second.
  PrefabLightmapData* Instance(const std::vector<std::shared_ptr<engine::Texture2D>>& colors,
                               const std::vector<std::shared_ptr<engine::Texture2D>>& dirs, ObjectRenderer** out) {
    engine::SceneObject* root = Make("Rock");
    auto* renderer = Make("Mesh", root)->AddComponent<ObjectRenderer>();
    auto* data = root->AddComponent<PrefabLightmapData>();
    // The 1 counts within the instance's own maps, not the scene's. The fields are filled after
    // AddComponent and before the tick in which the component reads them.
    data->m_RendererInfo = {{renderer, 1, {0.5f, 0.5f, 0.25f, 0.0f}}};
    data->m_LightmapsColor = colors;
    data->_lightmapsDir = dirs;
    *out = renderer;
    return data;
  }
};

TEST_F(LightmapComponents, EachInstanceAppendsItsOwnCopyAndPointsItsRenderersAtIt) {
  const auto c0 = Tex(), c1 = Tex(), d0 = Tex(), d1 = Tex();
  ObjectRenderer* first = nullptr;
  ObjectRenderer* second = nullptr;
  Instance({c0, c1}, {d0, d1}, &first);
  engine::Engine::Tick(0.02f);
  ASSERT_EQ(engine::SceneLightmaps::lightmaps().size(), 5u);
  // Three maps were there before, so local index 1 becomes 3 + 1 = 4.
  EXPECT_EQ(first->lightmapIndex, 4);
  EXPECT_EQ(first->lightmapScaleOffset, glm::vec4(0.5f, 0.5f, 0.25f, 0.0f));
  EXPECT_EQ(engine::SceneLightmaps::lightmaps()[3].lightmapColor, c0);
  EXPECT_EQ(engine::SceneLightmaps::lightmaps()[4].lightmapDir, d1);

  Instance({c0, c1}, {d0, d1}, &second);
  engine::Engine::Tick(0.02f);
  // The same textures are appended a second time instead of being found and shared: 5 + 2 = 7
  // slots, and the second renderer gets 5 + 1 = 6.
  EXPECT_EQ(engine::SceneLightmaps::lightmaps().size(), 7u);
  EXPECT_EQ(second->lightmapIndex, 6);
  // The second tick must not apply the first instance again, or its index would move.
  EXPECT_EQ(first->lightmapIndex, 4);
}

TEST_F(LightmapComponents, UnusableEntriesAppendNothing) {
  struct Case {
    const char* what;
    bool renderers;
    std::size_t colors, dirs;
    int errors;
  };
  // Without renderer entries there is nothing to point at the maps, so the component stays silent.
  // Missing or unequal maps are reported with one error.
  const Case cases[] = {
      {"no renderer entries", false, 2, 2, 0},
      {"fewer direction maps", true, 2, 1, 1},
      {"no colour maps", true, 0, 0, 1},
  };
  for (const Case& c : cases) {
    engine::SceneLightmaps::set_lightmaps({{}, {}, {}});
    // Vectors made by size hold null textures; what differs between the cases is how many entries
    // there are.
    std::vector<std::shared_ptr<engine::Texture2D>> colors(c.colors), dirs(c.dirs);
    ObjectRenderer* renderer = nullptr;
    PrefabLightmapData* data = Instance(colors, dirs, &renderer);
    if (!c.renderers) data->m_RendererInfo.clear();
    ConsoleCapture capture;
    engine::Engine::Tick(0.02f);
    EXPECT_EQ(engine::SceneLightmaps::lightmaps().size(), 3u) << c.what;
    // The renderer keeps -1, the index it has while no lightmap is assigned.
    EXPECT_EQ(renderer->lightmapIndex, -1) << c.what;
    // Instances from earlier cases are still in the scene during this tick, so the count also
    // shows that they do not report their error again.
    EXPECT_EQ(capture.Count(LogType::Error, "PrefabLightmapData"), c.errors) << c.what;
  }
}

TEST_F(LightmapComponents, ApplySkipsRenderersThatAreGone) {
  auto* kept = Make("A")->AddComponent<ObjectRenderer>();
  auto* gone = Make("B")->AddComponent<ObjectRenderer>();
  // One entry for each state: a renderer about to be destroyed, a null one and a live one. The
  // live one comes last, so the loop has to pass both others to reach it.
  std::vector<PrefabLightmapData::RendererInfo> infos = {{gone, 0, {}}, {nullptr, 0, {}}, {kept, 2, {1, 1, 0, 0}}};
  engine::Object::Destroy(gone->sceneObject());
  engine::Engine::Tick(0.02f);
  // The second argument is the base that is added to each stored index: 10 + 2 = 12.
  PrefabLightmapData::ApplyRendererInfo(infos, 10);
  EXPECT_EQ(kept->lightmapIndex, 12);
}

TEST_F(LightmapComponents, BakeDataSetsTheRendererWhenItWakes) {
  engine::SceneObject* o = Make("Baked");
  auto* renderer = o->AddComponent<ObjectRenderer>();
  // A value other than the default, so that the message about the former index can be recognised.
  renderer->lightmapIndex = 2;
  ConsoleCapture capture;
  auto* bake = o->AddComponent<BakeData>();
  // Adding the component wakes it at once, while its own index is still 0, and that 0 is written
  // over the renderer's 2.
  EXPECT_EQ(renderer->lightmapIndex, 0);
  bake->lightmapIndex = 5;
  bake->lightmapScaleOffset = {0.5f, 0.25f, 0.75f, 1.0f};
  // Waking it by hand applies the fields set since. The former index is now 0, which is why the
  // message naming 2 is counted once below.
  bake->Awake();
  EXPECT_EQ(renderer->lightmapIndex, 5);
  EXPECT_EQ(renderer->lightmapScaleOffset, bake->lightmapScaleOffset);
  EXPECT_EQ(capture.Count(LogType::Log, "原来使用光照贴图索引:2"), 1);
  EXPECT_EQ(capture.Count(LogType::Log, "使用光照贴图偏移:(0.50, 0.25, 0.75, 1.00)"), 1);
  // The realtime index and offset are logged on both wakes and keep their defaults, as BakeData
  // sets the baked values alone.
  EXPECT_EQ(capture.Count(LogType::Log, "实时使用光照贴图索引:-1"), 2);
  EXPECT_EQ(capture.Count(LogType::Log, "实时使用光照贴图偏移:(1.00, 1.00, 0.00, 0.00)"), 2);

  ConsoleCapture quiet;
  Make("Bare")->AddComponent<BakeData>();
  // Without a renderer on the object the component does nothing and logs nothing.
  EXPECT_TRUE(quiet.Entries().empty());
}

// The stored forms: a template carrying its maps and renderer entries, and a
// fixed slot by BakeData, as the level artists' templates hold them.
TEST_F(LightmapComponents, TemplatesCarryTheirLightmapsAndBakeDataIntoEveryInstance) {
  // The template names its components as text, so their types have to be registered before it is
  // loaded and instantiated.
  RegisterPlatformTypes();
  RegisterRenderingTypes();
  std::map<std::string, std::shared_ptr<engine::Asset>> assets{
      {"rock-0_light.png", Tex()}, {"rock-1_light.png", Tex()}, {"rock-0_dir.png", Tex()}, {"rock-1_dir.png", Tex()}};
  // Renderers are referred to by the name of a child. The entry for Mesh also names the component,
  // the one for Moss does not, and both have to resolve.
  const std::string body = R"({"type": "Template", "root": {"name": "Rock", "components": [
      {"type": "PrefabLightmapData", "fields": {
        "m_RendererInfo": [{"renderer": {"object": "Mesh", "component": "ObjectRenderer"}, "lightmapIndex": 1,
                            "lightmapOffsetScale": {"x": 0.5, "y": 0.5, "z": 0.25, "w": 0}},
                           {"renderer": {"object": "Moss"}, "lightmapIndex": 0}],
        "m_LightmapsColor": [{"asset": "rock-0_light.png"}, {"asset": "rock-1_light.png"}],
        "_lightmapsDir": [{"asset": "rock-0_dir.png"}, {"asset": "rock-1_dir.png"}]}}],
    "children": [
      {"name": "Mesh", "components": [{"type": "ObjectRenderer"}]},
      {"name": "Moss", "components": [{"type": "ObjectRenderer"}]},
      {"name": "Baked", "components": [{"type": "ObjectRenderer"},
        {"type": "Tools.SceneEditor.BakeData", "fields": {"lightmapIndex": 2,
          "lightmapScaleOffset": {"x": 1, "y": 1, "z": 0.5, "w": 0.5}}}]}]}})";
  const auto tmpl = engine::AssetCast<engine::Template>(engine::LoadAssetFromBytes(
      "rock.prefab", {reinterpret_cast<const uint8_t*>(body.data()), body.size()},
      [&](std::string_view path) -> std::shared_ptr<engine::Asset> {
        // The map is keyed by std::string and its find takes no string_view, so the path is
        // converted first. An unknown name answers null.
        const auto it = assets.find(std::string(path));
        return it == assets.end() ? nullptr : it->second;
      }));
  ASSERT_TRUE(tmpl);
  engine::SceneObject* a = tmpl->Instantiate();
  engine::Engine::Tick(0.02f);
  ASSERT_EQ(engine::SceneLightmaps::lightmaps().size(), 5u);
  EXPECT_EQ(engine::SceneLightmaps::lightmaps()[4].lightmapColor, assets["rock-1_light.png"]);
  EXPECT_EQ(engine::SceneLightmaps::lightmaps()[4].lightmapDir, assets["rock-1_dir.png"]);
  const auto* mesh = a->FindChild("Mesh")->GetComponent<ObjectRenderer>();
  EXPECT_EQ(mesh->lightmapIndex, 4);
  EXPECT_EQ(mesh->lightmapScaleOffset, glm::vec4(0.5f, 0.5f, 0.25f, 0.0f));
  // Moss uses local index 0, so it gets 3 + 0 = 3.
  EXPECT_EQ(a->FindChild("Moss")->GetComponent<ObjectRenderer>()->lightmapIndex, 3);
  const auto* baked = a->FindChild("Baked")->GetComponent<ObjectRenderer>();
  // BakeData's 2 is a slot of the scene's list as it stands and is not shifted by the maps this
  // instance appended.
  EXPECT_EQ(baked->lightmapIndex, 2);
  EXPECT_EQ(baked->lightmapScaleOffset, glm::vec4(1.0f, 1.0f, 0.5f, 0.5f));

  // A copy of the instance points its own renderers at its own appended maps.
  engine::SceneObject* b = engine::SceneObject::Instantiate(a);
  engine::Engine::Tick(0.02f);
  EXPECT_EQ(engine::SceneLightmaps::lightmaps().size(), 7u);
  // The index is 5 + 1 = 6, worked out from the stored 1. Starting from the 4 already applied to
  // the original would give 9.
  EXPECT_EQ(b->FindChild("Mesh")->GetComponent<ObjectRenderer>()->lightmapIndex, 6);
  EXPECT_EQ(mesh->lightmapIndex, 4);
  // The copy appends slots of its own, but they hold the same texture objects.
  EXPECT_EQ(b->GetComponent<PrefabLightmapData>()->m_LightmapsColor[0], assets["rock-0_light.png"]);
}

}  // namespace
