// Each render Part's passes in a small scene, as the frame listing shows
// them: two base cameras, an overlay stack, features switched on and off.
// Every recorded frame is also put through the frame validator.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine/engine.h"
#include "platform/object/layer_mask.h"
#include "platform/render/camera.h"
#include "platform/render/camera_pipeline_data.h"
#include "platform/render/frame_text.h"
#include "platform/render/override_camera_render_feature.h"
#include "platform/render/render_objects_feature.h"
#include "platform/render/render_pipeline.h"
#include "platform/platform_registration.h"
#include "platform/render/shader.h"
#include "platform/ui/screen.h"
#include "rendering/camera/pipeline_camera_control.h"
#include "rendering/overdraw/overdraw_renderer_feature.h"
#include "rendering/rendering_registration.h"
#include "support/engine_fixture.h"
#include "support/render_fixture.h"

namespace {

// In the listings these layers show as the masks 0x200 and 0x1000, and both together as 0x1200.
constexpr int kBoss = 9;
constexpr int kSpecialA = 12;
constexpr const char* kDrawMatrices = " view=[matrix] projection=[matrix] culling=[matrix]\n";
// The renderer's own stages and the render-objects pass draw with this shorter list; the override
// passes use the longer one below, which adds two tags at the end.
constexpr const char* kOwnTags = "SRPDefaultUnlit,UniversalForward,UniversalForwardOnly";
constexpr const char* kOverrideTags = "SRPDefaultUnlit,UniversalForward,UniversalForwardOnly,LightweightForward,ForwardBase";
// The scene camera's own clip z row, at (0, 0, -10) with the default planes.
constexpr const char* kLineZ = "(0, 0, 0.0020006, -0.980594)";

// Builds one entry of the listing. Tests compare whole frames as a single string, so the order of
// entries and every newline count.
std::string Line(const std::string& camera, const std::string& buffer, const std::string& command) {
  return camera + " | " + buffer + " | " + command + "\n";
}

// The opaque flag picks both the sorting and the queue range, which meet at 2500 and 2501 without
// overlapping. The middle column is the same for every draw and does not name the pass, so a draw
// is tied to its pass only by standing between that pass's other lines.
std::string Draw(const std::string& camera, const std::string& tags, bool opaque, const std::string& layers) {
  return camera + " | DrawRenderers | DrawRenderers tags=" + tags +
         (opaque ? " sorting=CommonOpaque queue=0..2500" : " sorting=CommonTransparent queue=2501..5000") +
         " layers=" + layers + kDrawMatrices;
}

std::string CameraSetup(const std::string& camera) {
  return Line(camera, "SetupCamera", "SetViewProjection view=[matrix] projection=[matrix]");
}

// The renderer's own stage with its draw (the stage layers are none here).
std::string Stage(const std::string& camera, const std::string& stage) {
  // Only the opaque and transparent stages are followed by a draw; the skybox is a single line.
  // Any name not tested below falls through to the PostProcessing buffer.
  const bool draws = stage == "Opaque" || stage == "Transparent";
  const std::string buffer = stage == "Opaque" ? "DrawOpaqueObjects"
                             : stage == "Transparent" ? "DrawTransparentObjects"
                             : stage == "Skybox" ? "DrawSkybox" : "PostProcessing";
  return Line(camera, buffer, "Stage " + stage) + (draws ? Draw(camera, kOwnTags, stage == "Opaque", "0x0") : "");
}

std::string FinalBlit(const std::string& camera, const std::string& source = "colorA") {
  return Line(camera, "FinalBlit", "Blit source=" + source + " destination=camera");
}

// An override pass sets its own matrices, publishes the line-z vector, raises the flag, draws, and
// then undoes matrices and flag in that order. The vector comes from the orthographic camera, not
// from the override: with planes at 0.3 and 1000 the factor is 2 / 999.7 = 0.0020006, and the
// constant is 10 * 0.0020006 - 1000.3 / 999.7 = -0.980594.
std::string OverridePass(const std::string& camera, const std::string& tag, bool opaque, const std::string& layers) {
  return Line(camera, tag, "BeginSample " + tag) + Line(camera, tag, "SetViewProjection view=[matrix] projection=[matrix]") +
         Line(camera, tag, std::string("SetGlobalVector _KeshPerspectiveLineZ=") + kLineZ) +
         Line(camera, tag, "SetGlobalFloat _KeshPerspectiveRenderer=1") + Draw(camera, kOverrideTags, opaque, layers) +
         Line(camera, tag, "SetViewProjection view=[matrix] projection=[matrix]") +
         Line(camera, tag, "SetGlobalFloat _KeshPerspectiveRenderer=0") + Line(camera, tag, "EndSample " + tag);
}

class RenderListingTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    RegisterPlatformTypes();
    RegisterRenderingTypes();
    // Shader globals are static and the passes set them, so they are reset at both ends; a test
    // neither inherits values nor leaves any behind.
    engine::Shader::ResetGlobals();
    engine::Screen::SetResolution(1280, 720);
    engine::LayerMask::SetLayerName(kBoss, "Boss");
    engine::LayerMask::SetLayerName(kSpecialA, "SpecialA");
  }
  void TearDown() override {
    testing_support::UninstallPipeline();
    engine::LayerMask::SetLayerName(kBoss, "");
    engine::LayerMask::SetLayerName(kSpecialA, "");
    engine::Shader::ResetGlobals();
    EngineTest::TearDown();
  }

  // A frame, checked by the validator, as its listing without matrices.
  static std::string Frame() {
    // Each call advances the engine by a frame, even inside an expectation, so a setting changed
    // between two calls shows in the second listing.
    engine::Engine::Tick(0.02f);
    EXPECT_EQ(testing_support::FrameProblems(), "");
    return engine::FrameText(engine::RenderPipeline::lastFrame(), engine::FrameTextOptions{false});
  }

  // The renderer argument is an index into the list given to InstallPipeline. The position is the
  // same for every camera because kLineZ holds only for z = -10. An overlay still has to be put
  // into a base camera's cameraStack by the caller.
  engine::Camera* MakeCamera(const std::string& name, float depth, int32_t renderer,
                             engine::CameraRenderType type = engine::CameraRenderType::Base) {
    engine::SceneObject* go = Make(name);
    go->transform()->set_position({0.0f, 0.0f, -10.0f});
    auto* camera = go->AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->depth = depth;
    auto* data = go->AddComponent<engine::CameraPipelineData>();
    data->rendererIndex = renderer;
    data->renderType = type;
    return camera;
  }
};

TEST_F(RenderListingTest, OverrideCamera) {
  auto first = std::make_shared<OverrideCameraRenderFeature>();
  first->set_name("OverrideCameraRenderFeature");
  // The three features get different masks, 0x1200 here, 0x1000 for the second and 0x200 for the
  // objects pass, so each draw line shows whose it is.
  first->settings.filteringSettings.layerMask = (1u << kBoss) | (1u << kSpecialA);
  auto second = std::make_shared<OverrideCameraRenderFeature>();
  second->set_name("OverrideCameraRenderFeature1");
  second->settings.filteringSettings.layerMask = 1u << kSpecialA;
  second->passTag = "OverrideCameraRenderFeature1";
  // Starts switched off and is therefore absent from the first listing; mode 1 of the control
  // turns it on later.
  second->isActive = false;
  auto objects = std::make_shared<engine::RenderObjects>();
  objects->set_name("PerspectiveObjects");
  objects->settings.passTag = "PerspectiveObjects";
  objects->settings.filterSettings.LayerMask = 1u << kBoss;
  objects->settings.cameraSettings.overrideCamera = true;
  // Renderer 0 carries all the features and renderer 1 none. Only the fish camera uses renderer 0,
  // so the other two cameras list nothing but the renderer's own stages.
  const auto pipeline = testing_support::InstallPipeline({{first, second, objects}, {}});
  engine::Camera* fish = MakeCamera("FishCamera", 0.0f, 0);
  engine::Camera* ui = MakeCamera("UICamera", 0.0f, 1, engine::CameraRenderType::Overlay);
  // Made last but expected first, which shows that depth and not the order of creation decides.
  MakeCamera("BgCamera", -1.0f, 1);
  fish->GetComponent<engine::CameraPipelineData>()->cameraStack = {ui};
  auto* control = fish->sceneObject()->AddComponent<PipelineCameraControl>();
  engine::Engine::Tick(0.02f);  // the control starts and finds the features

  // The background camera first (lower depth), then the fish camera and its
  // overlay; the override passes at 300 and 499, the pipeline's own
  // render-objects pass after the opaque one, both with the line-z value.
  const std::string plain = CameraSetup("BgCamera") + Stage("BgCamera", "Opaque") + Stage("BgCamera", "Skybox") +
                            Stage("BgCamera", "Transparent") + FinalBlit("BgCamera");
  // Unlike an override pass, this one does not touch _KeshPerspectiveRenderer, draws with the
  // renderer's own tags and appears once, for opaque objects only.
  const std::string objectsPass = Line("FishCamera", "PerspectiveObjects", "BeginSample PerspectiveObjects") +
                              Line("FishCamera", "PerspectiveObjects", "SetViewProjection view=[matrix] projection=[matrix]") +
                              Line("FishCamera", "PerspectiveObjects", std::string("SetGlobalVector _KeshPerspectiveLineZ=") + kLineZ) +
                              Draw("FishCamera", kOwnTags, true, "0x200") +
                              Line("FishCamera", "PerspectiveObjects", "SetViewProjection view=[matrix] projection=[matrix]") +
                              Line("FishCamera", "PerspectiveObjects", "EndSample PerspectiveObjects");
  // An overlay has no skybox stage. The blit for the whole stack is listed under its last camera,
  // so the fish camera's own part ends without one.
  const std::string overlay = CameraSetup("UICamera") + Stage("UICamera", "Opaque") + Stage("UICamera", "Transparent") +
                              FinalBlit("UICamera");
  EXPECT_EQ(Frame(), plain + CameraSetup("FishCamera") + Stage("FishCamera", "Opaque") +
                         OverridePass("FishCamera", "OverrideCameraRenderFeature", true, "0x1200") + objectsPass +
                         Stage("FishCamera", "Skybox") + Stage("FishCamera", "Transparent") +
                         OverridePass("FishCamera", "OverrideCameraRenderFeature", false, "0x1200") + overlay);

  // The boss-or-special mode: the second feature draws at once, the first
  // keeps its layers until it is created again; the objects pass switched off.
  control->SwitchRenderFeature(1);
  objects->isActive = false;
  // The mask of the first feature is the only thing that differs between the next two frames, so
  // it is the parameter. At each of the two places the passes follow the order of the features in
  // the renderer.
  const auto fishPasses = [&](const std::string& firstLayers) {
    return CameraSetup("FishCamera") + Stage("FishCamera", "Opaque") +
           OverridePass("FishCamera", "OverrideCameraRenderFeature", true, firstLayers) +
           OverridePass("FishCamera", "OverrideCameraRenderFeature1", true, "0x1000") + Stage("FishCamera", "Skybox") +
           Stage("FishCamera", "Transparent") +
           OverridePass("FishCamera", "OverrideCameraRenderFeature", false, firstLayers) +
           OverridePass("FishCamera", "OverrideCameraRenderFeature1", false, "0x1000");
  };
  EXPECT_EQ(Frame(), plain + fishPasses("0x1200") + overlay);
  // Create takes the settings over again: mode 1 had already written the boss bit into them, so
  // the drawn mask now drops from 0x1200 to 0x200.
  first->Create();
  EXPECT_EQ(Frame(), plain + fishPasses("0x200") + overlay);
}

TEST_F(RenderListingTest, OverdrawView) {
  // Each shader gets one pass named Add, which the draw lines report as pass=0:Add.
  const auto opaque = std::make_shared<engine::Shader>("Hidden/Overdraw/Opaque", std::vector<engine::ShaderProperty>{},
                                                        std::vector<std::string>{"Add"});
  const auto transparent = std::make_shared<engine::Shader>(
      "Hidden/Overdraw/Transparent", std::vector<engine::ShaderProperty>{}, std::vector<std::string>{"Add"});
  auto overdraw = std::make_shared<OverdrawRendererFeature>();
  overdraw->opaqueShader = opaque;
  overdraw->transparentShader = transparent;
  overdraw->layerMask = 1u;
  overdraw->uniquePerspectiveLayerMask = (1u << kBoss) | 1u;  // layer 0 in both masks: drawn twice
  const auto pipeline = testing_support::InstallPipeline({{overdraw}});
  engine::Camera* fish = MakeCamera("FishCamera", 0.0f, 0);
  // The overlay uses renderer 0 as well, so the overdraw passes are expected under both cameras of
  // the stack.
  engine::Camera* ui = MakeCamera("UICamera", 0.0f, 0, engine::CameraRenderType::Overlay);
  fish->GetComponent<engine::CameraPipelineData>()->cameraStack = {ui};

  // Returns the BeginSample line apart from the rest, so that the perspective variant can put its
  // camera setup between them.
  const auto flat = [](const std::string& camera, const std::string& tag, bool isOpaque, const std::string& layers) {
    const std::string shader = isOpaque ? "Hidden/Overdraw/Opaque" : "Hidden/Overdraw/Transparent";
    std::string draw = Draw(camera, "UniversalForward,LightweightForward,SRPDefaultUnlit", isOpaque, layers);
    // The material text belongs after the layers and before the matrices, so it goes in front of "
    // view=". The material name repeats a word: for the tag "Overdraw Render Opaque" it reads
    // "Hidden Overdraw Overdraw Render Opaque".
    draw.insert(draw.find(" view="), " override material=Hidden Overdraw " + tag + "(" + shader + ") pass=0:Add");
    return std::pair{Line(camera, "OverdrawPass", "BeginSample " + tag), draw + Line(camera, "OverdrawPass", "EndSample " + tag)};
  };
  const auto plain = [&](const std::string& camera, const std::string& tag, bool isOpaque) {
    const auto [begin, rest] = flat(camera, tag, isOpaque, "0x1");
    return begin + rest;
  };
  const auto perspective = [&](const std::string& camera, const std::string& tag, bool isOpaque) {
    auto [begin, rest] = flat(camera, tag, isOpaque, "0x201");
    const std::string end = Line(camera, "OverdrawPass", "EndSample " + tag);
    // Cuts the EndSample line off the end, since the matrices and the keyword are put back before
    // the sample closes; the line is added again at the very end.
    rest.erase(rest.size() - end.size());
    return begin + Line(camera, "OverdrawPass", "SetViewProjection view=[matrix] projection=[matrix]") +
           Line(camera, "OverdrawPass", "SetGlobalMatrix custom_MatrixVP=[matrix]") +
           Line(camera, "OverdrawPass", "EnableKeyword _OVERRIDE_CAMERA_ON") + rest +
           Line(camera, "OverdrawPass", "SetViewProjection view=[matrix] projection=[matrix]") +
           Line(camera, "OverdrawPass", "DisableKeyword _OVERRIDE_CAMERA_ON") + end;
  };
  // Only the base camera has a skybox line. The opaque overdraw pair keeps its place before the
  // transparent stage in both cases.
  const auto camera = [&](const std::string& name, bool base) {
    return CameraSetup(name) + Stage(name, "Opaque") + (base ? Stage(name, "Skybox") : std::string()) +
           plain(name, "Overdraw Render Opaque", true) +
           perspective(name, "Overdraw Render UniquePerspective Opaque", true) + Stage(name, "Transparent") +
           plain(name, "Overdraw Render Transparent", false) +
           perspective(name, "Overdraw Render UniquePerspective Transparent", false);
  };
  // Opaque passes after the skybox, transparent ones after the transparent
  // objects, each pair in the order flat then perspective; the perspective
  // passes use the feature's own field of view, no offset.
  EXPECT_EQ(Frame(), camera("FishCamera", true) + camera("UICamera", false) + FinalBlit("UICamera"));
  // The camera is orthographic, yet after the frame its culling matrix is the 60 degree
  // perspective one, so culling follows the view that the perspective passes draw with.
  EXPECT_EQ(fish->cullingMatrix(), fish->PerspectiveProjection(60.0f) * fish->worldToCameraMatrix());

  // Without both shaders the feature adds nothing.
  overdraw->transparentShader = nullptr;
  // The opaque shader is still set, but the opaque passes disappear too: a single null shader
  // removes all four passes of each camera. This is the listing of a renderer with no features.
  EXPECT_EQ(Frame(), CameraSetup("FishCamera") + Stage("FishCamera", "Opaque") + Stage("FishCamera", "Skybox") +
                         Stage("FishCamera", "Transparent") + CameraSetup("UICamera") + Stage("UICamera", "Opaque") +
                         Stage("UICamera", "Transparent") + FinalBlit("UICamera"));
}

}  // namespace
