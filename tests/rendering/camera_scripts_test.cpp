// The camera classes as the scripts reach them: the camera control, the
// override feature's settings, the camera's pipeline data and the
// base/overlay switch.
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/engine.h"
#include "platform/lua/engine_bindings.h"
#include "platform/lua/lua_env.h"
#include "platform/object/component_registry.h"
#include "platform/object/layer_mask.h"
#include "platform/render/camera.h"
#include "platform/render/camera_pipeline_data.h"
#include "platform/render/override_camera_render_feature.h"
#include "platform/platform_registration.h"
#include "platform/ui/screen.h"
#include "rendering/camera/hl_camera_modify.h"
#include "rendering/camera/pipeline_camera_control.h"
#include "rendering/rendering_registration.h"
#include "support/console_capture.h"
#include "support/engine_fixture.h"
#include "support/render_fixture.h"

namespace {

// Stands in for the camera-stack node: only its presence matters here.
class StackNode : public engine::Behaviour {};

// Binds the engine classes to Lua and registers the component types by name, which a script needs
// before it can ask for "PipelineCameraControl" or "CameraPipelineData" by string.
class CameraScriptsTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::lua::BindEngineClasses();
    RegisterPlatformTypes();
    RegisterRenderingTypes();
    engine::Screen::SetResolution(1280, 720);
    // Layer 9 has its name before the script switches to BossOrSpecial, whose mask is then 1 << 9
    // = 512; TearDown blanks the name so that it does not carry over into another test.
    engine::LayerMask::SetLayerName(9, "Boss");
  }
  void TearDown() override {
    testing_support::UninstallPipeline();
    engine::LayerMask::SetLayerName(9, "");
    EngineTest::TearDown();
  }
};

TEST_F(CameraScriptsTest, ScriptsDriveTheControlTheFeatureAndThePipelineData) {
  auto feature = std::make_shared<OverrideCameraRenderFeature>();
  feature->set_name("OverrideCameraRenderFeature");
  // Two feature lists make two renderers, the second without features, so that SetRenderer(1) has
  // an index to choose.
  const auto pipeline = testing_support::InstallPipeline({{feature}, {}});
  engine::SceneObject* go = Make("FishCamera");
  go->AddComponent<engine::Camera>();
  go->AddComponent<engine::CameraPipelineData>();
  go->AddComponent<PipelineCameraControl>();
  engine::SceneObject* ui = Make("UICamera");
  ui->AddComponent<engine::Camera>()->cameraType = engine::CameraType::Preview;
  engine::Engine::Tick(0.02f);

  engine::lua::LuaEnv env;
  env.SetGlobal("go", go);
  env.SetGlobal("ui", ui);
  // Handed over as the base class, yet the script goes on to use the derived feature's settings,
  // so the binding has to work from the object's real type.
  env.SetGlobal("feature", static_cast<engine::RenderFeature*>(feature.get()));
  // The control's x of 2 moves the projected point (-2, 0, 10) to x = 0. There the field of view
  // of 25 has no influence and the result is the middle of the 1280 by 720 screen, (640, 360).
  auto result = env.DoString(R"(
    local c = go:GetComponent("PipelineCameraControl")
    c.fov = 25
    c.x = 2
    c.pipline = PipelineCameraControl.PiplineType.MIREL
    c:SwitchRenderFeature(PipelineCameraControl.RenderFeatureType.BossOrSpecial)
    local sx, sy = c:WorldToScreenPoint(-2, 0, 10)
    local s = feature.settings
    s.cameraSettings.offset = {0, 0, 0, 1}
    s.eventOffset = 2
    local data = go:GetComponent("CameraPipelineData")
    data.cameraStack = {ui:GetComponent("Camera")}
    data:SetRenderer(1)
    local camera = ui:GetComponent("Camera")
    return sx, sy, c.pipline, s.filteringSettings.layerMask, s._event, feature.isActive, data.rendererIndex,
           #data.cameraStack, camera.cameraType == engine.CameraType.Preview, data.renderType == engine.CameraRenderType.Base
  )");
  ASSERT_TRUE(result.has_value());
  ASSERT_EQ(result->size(), 10u);
  EXPECT_NEAR((*result)[0].AsNumber(), 640.0, 1e-3);  // on the view axis once the offset is applied
  EXPECT_NEAR((*result)[1].AsNumber(), 360.0, 1e-3);
  EXPECT_EQ((*result)[2].AsInteger(), 2);
  EXPECT_EQ((*result)[3].AsInteger(), 1 << 9);
  // 500 is AfterRenderingTransparents; the eventOffset of 2 stays a field of its own and is not
  // taken off here.
  EXPECT_EQ((*result)[4].AsInteger(), 500);
  EXPECT_EQ((*result)[5].AsBool(), true);
  EXPECT_EQ((*result)[6].AsInteger(), 1);
  EXPECT_EQ((*result)[7].AsInteger(), 1);
  EXPECT_TRUE((*result)[8].AsBool());
  EXPECT_TRUE((*result)[9].AsBool());
  // Read back in C++, these values show that the script's nested writes reached the feature itself
  // and not a copy.
  EXPECT_EQ(feature->settings.eventOffset, 2);
  EXPECT_EQ(feature->settings.cameraSettings.offset, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
  EXPECT_EQ(go->GetComponent<PipelineCameraControl>()->pipline, PipelineCameraControl::PiplineType::MIREL);
}

TEST_F(CameraScriptsTest, SwitchingBetweenBaseAndOverlayAddsAndRemovesTheStackNode) {
  // A static local runs its initialiser once per process, so a repeated test does not register the
  // type again. Registered under kNodeType, the class becomes the node that HLCameraModify adds.
  static const bool registered = [] {
    NOX_COMPONENT(StackNode, HLCameraModify::kNodeType, engine::Behaviour);
    return true;
  }();
  (void)registered;
  engine::SceneObject* go = Make("EffectCamera");
  go->AddComponent<engine::Camera>();
  auto* data = go->AddComponent<engine::CameraPipelineData>();
  auto* modify = go->AddComponent<HLCameraModify>();
  // The reference is set as soon as AddComponent returns, with no tick between, so the pipeline
  // data has to be on the object first.
  EXPECT_EQ(modify->additionalCameraData.Get(), data);

  testing_support::ConsoleCapture console;
  engine::lua::LuaEnv env;
  env.SetGlobal("modify", modify);
  // The second call finds the node in place: both calls log their warning, but there is still one
  // node.
  ASSERT_TRUE(env.DoString("modify:CameraRenderToOverlay() modify:CameraRenderToOverlay()").has_value());
  EXPECT_EQ(data->renderType, engine::CameraRenderType::Overlay);
  EXPECT_EQ(go->GetComponents<StackNode>().size(), 1u);
  EXPECT_EQ(console.Count(engine::LogType::Warning, "CameraRenderToOverlay"), 2);
  ASSERT_TRUE(env.DoString("modify:CameraRenderToBase()").has_value());
  engine::Engine::Tick(0.02f);
  EXPECT_EQ(data->renderType, engine::CameraRenderType::Base);
  EXPECT_EQ(go->GetComponent<StackNode>(), nullptr);

  // Without pipeline data the render type is not touched, the node still follows.
  engine::SceneObject* plain = Make("Plain");
  plain->AddComponent<engine::Camera>();
  auto* bare = plain->AddComponent<HLCameraModify>();
  EXPECT_FALSE(bare->additionalCameraData);
  bare->CameraRenderToOverlay();
  EXPECT_NE(plain->GetComponent<StackNode>(), nullptr);
  // Switching to overlay must not add the missing pipeline data by itself.
  EXPECT_EQ(plain->GetComponent<engine::CameraPipelineData>(), nullptr);
}

}  // namespace
