// The debug options' render switches: the overdraw view on the cameras (both
// containers) and the off-screen particle mode.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "diagnostics/base_debug_options.h"
#include "diagnostics/debug_options.h"
#include "platform/debug/debug_console.h"
#include "platform/engine/engine.h"
#include "platform/object/layer_mask.h"
#include "platform/render/camera.h"
#include "platform/render/camera_pipeline_data.h"
#include "platform/render/override_camera_render_feature.h"
#include "platform/render/override_camera_render_pass.h"
#include "platform/render/render_pipeline.h"
#include "platform/render/renderer_data.h"
#include "platform/render/shader.h"
#include "platform/render/volume.h"
#include "platform/assets/asset_file.h"
#include "support/console_capture.h"
#include "platform/ui/screen.h"
#include "support/engine_fixture.h"
#include "support/render_fixture.h"

namespace {

using BaseOptions = Nox::Debugging::DebugOptions;

// Marks the frame of every camera its renderer draws.
class MarkerFeature : public engine::RenderFeature {
 public:
  // Its only job is to leave a command buffer with a known name in the frame, which
  // OverdrawCameras then looks for.
  class Pass : public engine::RenderPass {
   public:
    Pass() : RenderPass(engine::AfterRenderingTransparents) {}
    void Execute(engine::RenderContext& context, const engine::RenderingData&) override {
      // The name must match the string compared in OverdrawCameras; if only one of them changes,
      // the camera lists come back empty.
      engine::CommandBuffer* cmd = engine::CommandBufferPool::Get("Overdraw");
      cmd->BeginSample(0);
      cmd->EndSample(0);
      context.ExecuteCommandBuffer(*cmd);
      engine::CommandBufferPool::Release(cmd);
    }
  };
  // The pass is enqueued by address and belongs to the feature, so the feature has to live as long
  // as the renderer uses it.
  void AddRenderPasses(engine::Renderer& renderer, const engine::RenderingData&) override { renderer.EnqueuePass(&pass_); }

 private:
  Pass pass_;
};

// Has no behaviour of its own. The off-screen test registers it under the particle feature's type
// name and watches only its isActive flag.
class OffScreenStandIn : public engine::RenderFeature {};

class OverdrawViewTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::DebugConsole::Reset();
    engine::Screen::SetResolution(1280, 720);
    // Three renderers: 0 and 1 are empty and 2 holds the marker. The overdraw view is expected to
    // move cameras to index 2, so the order of this list matters.
    pipeline = testing_support::InstallPipeline({{}, {}, {std::make_shared<MarkerFeature>()}});
  }
  void TearDown() override {
    testing_support::UninstallPipeline();
    engine::DebugConsole::Reset();
    EngineTest::TearDown();
  }
  // The default of -2 means that no CameraPipelineData is added. It cannot be -1, because IndexOf
  // returns that for a camera without the component.
  static engine::Camera* MakeCamera(const std::string& name, int32_t rendererIndex = -2) {
    engine::SceneObject* go = Make(name);
    if (name == "Main Camera") go->set_tag(engine::Camera::kMainCameraTag);
    auto* camera = go->AddComponent<engine::Camera>();
    if (rendererIndex != -2) go->AddComponent<engine::CameraPipelineData>()->rendererIndex = rendererIndex;
    return camera;
  }
  static int32_t IndexOf(const engine::Camera* camera) {
    const auto* data = camera->GetComponent<engine::CameraPipelineData>();
    return data ? data->rendererIndex : -1;
  }
  // Which cameras drew with the overdraw renderer in the next frame.
  static std::vector<std::string> OverdrawCameras() {
    // Runs a real frame, so a call also has a side effect: cameras that have not rendered yet do
    // so now, which is when the base container's callback can switch them.
    engine::Engine::Tick(0.02f);
    std::vector<std::string> out;
    for (const auto& buffer : engine::RenderPipeline::lastFrame()) {
      if (engine::Shader::IdToName(buffer.nameId) == "Overdraw") out.push_back(buffer.camera->name());
    }
    return out;
  }
  std::shared_ptr<engine::RenderPipelineAsset> pipeline;
};

TEST_F(OverdrawViewTest, BaseContainerSwitchesEveryCameraAndThoseThatFirstRenderWhileOn) {
  BaseOptions::OnStartup();
  BaseOptions* options = BaseOptions::Current();
  engine::Camera* main = MakeCamera("Main Camera", 1);
  engine::Camera* bare = MakeCamera("Bare");
  EXPECT_TRUE(OverdrawCameras().empty());

  options->set_OverDrawMode(true);
  // The index in use before the switch is what gets stored: 1 for the main camera, and -1 for the
  // bare one, which has no pipeline data.
  EXPECT_EQ(options->cameraRenderIndexMap().at(main->GetInstanceID()), 1);
  EXPECT_EQ(options->cameraRenderIndexMap().at(bare->GetInstanceID()), -1);
  EXPECT_EQ(IndexOf(main), 2);
  EXPECT_EQ((OverdrawCameras()), (std::vector<std::string>{"Main Camera", "Bare"}));
  EXPECT_NE(main->GetComponent<engine::OverdrawCounter>(), nullptr);  // the statistics are on too

  // Cameras made while the view is on switch as they first render, unless
  // they are the preview camera or not game cameras.
  engine::Camera* late = MakeCamera("Late", 0);
  engine::Camera* preview = MakeCamera("Preview Camera", 0);
  engine::Camera* reflection = MakeCamera("Reflection", 0);
  reflection->cameraType = engine::CameraType::Reflection;
  EXPECT_EQ((OverdrawCameras()), (std::vector<std::string>{"Main Camera", "Bare", "Late"}));
  EXPECT_EQ(IndexOf(preview), 0);
  EXPECT_EQ(IndexOf(reflection), 0);

  // The map already holds 0 for this camera from its first render, so switching off brings back 0
  // and discards the 1 set here.
  late->sceneObject()->GetComponent<engine::CameraPipelineData>()->SetRenderer(1);  // changed meanwhile
  bare->set_enabled(false);
  options->set_OverDrawMode(false);
  EXPECT_EQ(IndexOf(main), 1);
  EXPECT_EQ(IndexOf(late), 0);
  EXPECT_EQ(IndexOf(bare), 2);  // not enabled: not restored
  EXPECT_EQ(IndexOf(preview), 0);
  EXPECT_TRUE(OverdrawCameras().empty());
  // Off, the callback is gone: a new camera keeps its renderer.
  engine::Camera* after = MakeCamera("After", 0);
  // Called only for the frame it runs; the list it returns is not needed.
  OverdrawCameras();
  EXPECT_EQ(IndexOf(after), 0);
  // The entries are the main, bare and late cameras. The preview, the reflection and the camera
  // made after switching off were never recorded.
  EXPECT_EQ(options->cameraRenderIndexMap().size(), 3u);  // never cleared
}

TEST_F(OverdrawViewTest, GameContainerKeysCamerasByNameAndHasNoCallback) {
  DebugOptions options;
  // Two cameras with one name but different renderers, so the by-name map has a single entry for
  // both: 0 is written first and then replaced by 1.
  engine::Camera* first = MakeCamera("Twin", 0);
  engine::Camera* second = MakeCamera("Twin", 1);
  MakeCamera("Main Camera", 1);
  options.SetOverDrawMode(true);
  EXPECT_EQ(options.cameraRenderIndexMap().at("Twin"), 1);  // the later camera's index won
  EXPECT_EQ(IndexOf(first), 2);
  // Made while the view is on. With no callback it keeps renderer 0 and is missing from the list
  // below, unlike the late camera in the base container's test.
  engine::Camera* late = MakeCamera("Late", 0);
  EXPECT_EQ((OverdrawCameras()), (std::vector<std::string>{"Twin", "Twin", "Main Camera"}));
  options.SetOverDrawMode(false);
  EXPECT_EQ(IndexOf(first), 1);  // both twins share the one entry
  EXPECT_EQ(IndexOf(second), 1);
  EXPECT_EQ(IndexOf(late), 0);
}

TEST_F(OverdrawViewTest, OffScreenParticleModeTakesTheOverrideLayersOutAndSwitchesTheParticleFeatures) {
  engine::LayerMask::SetLayerName(9, "Boss");
  engine::LayerMask::SetLayerName(12, "SpecialA");
  engine::RenderFeatureTypes::Register<OffScreenStandIn>(
      "OffScreenParticleFeature", [](const nlohmann::json&, engine::AssetLoadContext&) {
        return std::make_shared<OffScreenStandIn>();
      });
  auto overrideCamera = std::make_shared<OverrideCameraRenderFeature>();
  // Bits 9 and 12 belong to the layers named above, and bit 3 to a layer the mode must leave
  // alone. Switching on has to reduce the mask to bit 3, which is 8.
  overrideCamera->settings.filteringSettings.layerMask = (1u << 9) | (1u << 12) | (1u << 3);
  auto particles = std::make_shared<OffScreenStandIn>();
  particles->isActive = false;
  // A plain feature that starts active, to show that switching the mode touches the particle
  // features and not their neighbours.
  auto other = std::make_shared<engine::RenderFeature>();
  // Replaces the fixture's three renderers with a single one, so the main camera made below has to
  // use index 0.
  pipeline = testing_support::InstallPipeline({{overrideCamera, particles, other}});
  DebugOptions options;
  options.set_OffScreenParticleMode(true);  // no main camera yet: nothing
  EXPECT_FALSE(particles->isActive);

  MakeCamera("Main Camera", 0);
  options.set_OffScreenParticleMode(true);
  EXPECT_TRUE(options.OffScreenParticleMode());
  EXPECT_EQ(overrideCamera->settings.filteringSettings.layerMask, 1u << 3);
  // The pass has filtering settings of its own, so changing the feature's mask is not enough; the
  // next check reads the mask from the pass itself.
  ASSERT_TRUE(overrideCamera->overrideCameraRenderOpaquePass);  // created again
  EXPECT_EQ(overrideCamera->overrideCameraRenderOpaquePass->m_FilteringSettings.layerMask, 1u << 3);
  EXPECT_TRUE(particles->isActive);
  EXPECT_TRUE(other->isActive);
  options.set_OffScreenParticleMode(false);
  EXPECT_EQ(overrideCamera->settings.filteringSettings.layerMask, (1u << 9) | (1u << 12) | (1u << 3));
  EXPECT_FALSE(particles->isActive);
  // The layer names are set through static calls, so they are cleared by hand to keep them from
  // reaching other tests.
  engine::LayerMask::SetLayerName(9, "");
  engine::LayerMask::SetLayerName(12, "");
}

class BloomStandIn : public engine::VolumeComponent {};
class TonemapStandIn : public engine::VolumeComponent {};

TEST_F(OverdrawViewTest, BloomActiveSwitchesTheLastVolumeWhoseProfileHoldsABloom) {
  const auto reader = [](auto make) {
    return [make](const nlohmann::json&) -> std::shared_ptr<engine::VolumeComponent> { return make(); };
  };
  engine::VolumeComponentTypes::Register<BloomStandIn>("RvBloom", reader([] { return std::make_shared<BloomStandIn>(); }));
  engine::VolumeComponentTypes::Register<TonemapStandIn>("Tonemap",
                                                        reader([] { return std::make_shared<TonemapStandIn>(); }));
  // Goes through the real asset loader, so type lookup and the active field are tested too. The
  // length comes from strlen and leaves out the terminating zero.
  const auto profile = [](const char* body) {
    return engine::AssetCast<engine::VolumeProfile>(
        engine::LoadAssetFromBytes("p.asset", {reinterpret_cast<const uint8_t*>(body), std::strlen(body)}));
  };
  const auto bloom = profile(R"({"type": "VolumeProfile", "components": [{"type": "Tonemap"}, {"type": "RvBloom"}]})");
  const auto plain = profile(R"({"type": "VolumeProfile", "components": [{"type": "Tonemap", "active": false}]})");
  ASSERT_TRUE(bloom && plain);
  EXPECT_FALSE(plain->components[0]->active);
  {
    // The capture lives only in this block, so the error expected for the unknown type is counted
    // apart from the rest of the test.
    testing_support::ConsoleCapture console;
    const auto partial = profile(R"({"type": "VolumeProfile", "components": [{"type": "NoSuch"}, {"type": "RvBloom"}]})");
    ASSERT_TRUE(partial);
    EXPECT_EQ(partial->components.size(), 1u);  // the unknown one is left out
    EXPECT_EQ(console.Count(engine::LogType::Error, "unknown component type 'NoSuch'"), 1);
  }

  DebugOptions options;
  EXPECT_FALSE(options.BloomActive());  // no volume: false, writes ignored
  options.set_BloomActive(true);

  const auto volume = [](const std::string& name, const std::shared_ptr<engine::VolumeProfile>& p) {
    auto* v = Make(name)->AddComponent<engine::Volume>();
    // The volume gets a bare pointer without ownership; the bloom and plain variables keep the
    // profiles alive until the test ends.
    v->sharedProfile = p.get();
    return v;
  };
  engine::Volume* first = volume("First", bloom);
  volume("Plain", plain);
  engine::Volume* last = volume("Last", bloom);
  last->sceneObject()->SetActive(false);  // inactive ones are searched too
  last->set_enabled(false);
  // The answer comes from the last matching volume: it is disabled, so the result is false even
  // though the first one is enabled.
  EXPECT_FALSE(options.BloomActive());
  options.set_BloomActive(true);
  EXPECT_TRUE(last->enabled());
  EXPECT_TRUE(first->enabled());
  options.set_BloomActive(false);
  EXPECT_FALSE(last->enabled());
  EXPECT_TRUE(first->enabled());

  // Found once and kept while it lives; once it is gone the search runs again.
  engine::Object::DestroyImmediate(last->sceneObject());
  // The new search finds the first volume, still enabled because the earlier writes went to the
  // other one. The Plain volume is passed over, as its profile has no bloom.
  EXPECT_TRUE(options.BloomActive());
  options.set_BloomActive(false);
  EXPECT_FALSE(first->enabled());
}

}  // namespace
