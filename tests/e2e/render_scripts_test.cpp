// The debug options' overdraw view and the baked lightmaps of a scene's
// objects through nox-client: a game script switches its camera to the
// overdraw renderer (the demo pipeline's last), whose passes the dumped frame
// shows, and reads the lightmap slots that the scene's template data and
// fixed-slot data gave its renderers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/game_script_app.h"
#include "platform/assets/texture2d.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

constexpr const char* kMain = R"lua(
function main()
  local go = engine.SceneObject.Create("ViewCamera")
  go:AddComponent("Camera")
  local data = go:AddComponent("CameraPipelineData")
  local options = DebugOptions.New()
  options:SetOverDrawMode(true)
  engine.Console.Log("render: view camera renderer " .. data.rendererIndex)
  for _, path in ipairs({"Rock/Mesh", "Rock/Moss", "Baked"}) do
    local r = engine.SceneObject.Find(path):GetComponent("ObjectRenderer")
    local o = r.lightmapScaleOffset
    engine.Console.Log(string.format("render: %s lightmap %d offset %.2f %.2f %.2f %.2f", path, r.lightmapIndex,
                                     o[1], o[2], o[3], o[4]))
  end
end
function OnLuaUpdate() end
)lua";

// The demo's first scene with a lit rock (two maps of its own) and an object
// baked into a fixed slot.
constexpr const char* kScene = R"({"type": "Scene", "roots": [
  {"name": "GameStart", "components": [{"type": "GameStart"}]},
  {"name": "Canvas", "children": [{"name": "UIRoot", "children": [{"name": "PanelLayer"}, {"name": "TipLayer"}]}]},
  {"name": "Rock", "components": [{"type": "PrefabLightmapData", "fields": {
      "m_RendererInfo": [{"renderer": {"object": "Rock/Mesh", "component": "ObjectRenderer"}, "lightmapIndex": 1,
                          "lightmapOffsetScale": {"x": 0.5, "y": 0.5, "z": 0.25, "w": 0}},
                         {"renderer": {"object": "Rock/Moss"}, "lightmapIndex": 0}],
      "m_LightmapsColor": [{"asset": "rock/light0.png"}, {"asset": "rock/light1.png"}],
      "_lightmapsDir": [{"asset": "rock/dir0.png"}, {"asset": "rock/dir1.png"}]}}],
   "children": [{"name": "Mesh", "components": [{"type": "ObjectRenderer"}]},
                {"name": "Moss", "components": [{"type": "ObjectRenderer"}]}]},
  {"name": "Baked", "components": [{"type": "ObjectRenderer"},
     {"type": "Tools.SceneEditor.BakeData", "fields": {"lightmapIndex": 3,
       "lightmapScaleOffset": {"x": 1, "y": 1, "z": 0.5, "w": 0.5}}}]}
]})";

TEST(RenderScriptsTest, OverdrawViewAndSceneLightmapsThroughTheClient) {
  const std::vector<uint8_t> png = engine::Texture2D(1, 1).EncodeToPNG();
  const std::string image(png.begin(), png.end());
  const GameScriptApp app({{"lua/nox/main.lua", kMain},
                           {"builtin/InternalRes/Launcher.scene", kScene},
                           {"builtin/rock/light0.png", image},
                           {"builtin/rock/light1.png", image},
                           {"builtin/rock/dir0.png", image},
                           {"builtin/rock/dir1.png", image}});
  ASSERT_TRUE(app.packed());
  const fs::path dump = app.data().parent_path() / "frame.txt";
  const ClientRun run = app.Run({"--dump-frame", "25", dump.string()}, 26);
  ASSERT_EQ(run.status, 0) << run.Text();
  EXPECT_NE(run.Find("render: view camera renderer 1"), ClientRun::npos) << run.Text();
  // The scene has no lightmaps of its own: the rock's maps take slots 0 and 1.
  EXPECT_NE(run.Find("render: Rock/Mesh lightmap 1 offset 0.50 0.50 0.25 0.00"), ClientRun::npos) << run.Text();
  EXPECT_NE(run.Find("render: Rock/Moss lightmap 0 offset 0.00 0.00 0.00 0.00"), ClientRun::npos) << run.Text();
  EXPECT_NE(run.Find("render: Baked lightmap 3 offset 1.00 1.00 0.50 0.50"), ClientRun::npos) << run.Text();
  EXPECT_EQ(run.Errors(), std::vector<std::string>{}) << run.Text();

  std::ifstream in(dump);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  const auto has = [&](const std::string& needle) {
    for (const auto& l : lines)
      if (l.find(needle) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(has("ViewCamera | OverdrawPass | BeginSample Overdraw Render Opaque"));
  EXPECT_TRUE(has("ViewCamera | OverdrawPass | EnableKeyword _OVERRIDE_CAMERA_ON"));
  EXPECT_TRUE(has("override material=Hidden Overdraw Overdraw Render UniquePerspective Transparent"
                  "(Hidden/Overdraw/Transparent) pass=0:Overdraw"));
  EXPECT_FALSE(has("ViewCamera | OverrideCameraRenderFeature"));  // no longer the fish renderer
}

}  // namespace
}  // namespace e2e
