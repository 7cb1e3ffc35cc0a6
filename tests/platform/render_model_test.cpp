// The render model under the features: pass steps, targets, blits and draws
// as recorded and listed, the frame validator, and the render assets.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/asset_file.h"
#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/render/camera_pipeline_data.h"
#include "platform/render/frame_text.h"
#include "platform/render/frame_validator.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/override_camera_render_feature.h"
#include "platform/render/render_pipeline.h"
#include "platform/render/render_pipeline_asset.h"
#include "platform/platform_registration.h"
#include "platform/render/renderer_data.h"
#include "platform/ui/screen.h"
#include "support/console_capture.h"
#include "support/engine_fixture.h"
#include "support/render_fixture.h"

namespace {

using engine::RenderTargetIdentifier;

// The span views the string's bytes without owning them, so the text must outlive the span. The
// string literals passed in this file do.
std::span<const uint8_t> Bytes(std::string_view s) { return {reinterpret_cast<const uint8_t*>(s.data()), s.size()}; }

// The shader has two passes, Horizontal at index 0 and Vertical at index 1, so index 2 is the
// first one that a draw can wrongly name.
std::shared_ptr<engine::Shader> BlurShader() {
  return std::make_shared<engine::Shader>(
      "Hidden/Blur",
      std::vector<engine::ShaderProperty>{{engine::Shader::PropertyToID("_Strength"), engine::ShaderPropertyKind::Float,
                                           glm::vec4(0.5f, 0.0f, 0.0f, 0.0f)}},
      std::vector<std::string>{"Horizontal", "Vertical"});
}

// A pass that uses every step and most commands: a half-size temporary got
// at camera setup, two colour targets with a clear, a swap blit through a
// material, a full-screen and a mesh draw, and the release at cleanup.
class EffectPass : public engine::RenderPass {
 public:
  // The pass shares ownership of the material and the mesh, because Execute dereferences both in
  // each frame it is run.
  EffectPass(std::shared_ptr<engine::Material> material, std::shared_ptr<engine::Mesh> mesh)
      : RenderPass(engine::BeforeRenderingPostProcessing), material_(std::move(material)), mesh_(std::move(mesh)) {}

  // Starts from the camera's own target description, so the temporary follows the screen: 1280 x
  // 720 gives 640 x 360. Zero depth bits make it a colour target without depth. The id is held
  // from here until OnCameraCleanup.
  void OnCameraSetup(engine::CommandBuffer& cmd, const engine::RenderingData& data) override {
    engine::TemporaryTargetDescriptor half = data.cameraTargetDescriptor;
    half.width /= 2;
    half.height /= 2;
    half.depthBufferBits = 0;
    cmd.GetTemporaryRT(kHalf, half);
  }
  void Configure(engine::CommandBuffer&, const engine::TemporaryTargetDescriptor&) override {
    // The same temporary fills both colour slots, which is enough to show that a pass can
    // configure more than one target; the listing prints it twice.
    const RenderTargetIdentifier colors[] = {RenderTargetIdentifier::Temporary(kHalf), RenderTargetIdentifier::Temporary(kHalf)};
    ConfigureTarget(colors);
    // The first flag is depth and the second colour, as the listing's "depth=no color=yes" shows.
    ConfigureClear(false, true, {0.0f, 0.0f, 0.0f, 1.0f});
  }
  void Execute(engine::RenderContext& context, const engine::RenderingData& data) override {
    engine::CommandBuffer* cmd = engine::CommandBufferPool::Get("Effect");
    cmd->SetViewport({0.0f, 0.0f, 640.0f, 360.0f});
    cmd->SetGlobalTexture(engine::Shader::PropertyToID("_HalfTex"), RenderTargetIdentifier::Temporary(kHalf));
    cmd->DispatchCompute(engine::Shader::PropertyToID("Histogram"), engine::Shader::PropertyToID("CSMain"), 8, 4, 1);
    cmd->DrawFullScreen(*material_, 1);
    cmd->DrawMesh(*mesh_, glm::mat4(1.0f), *material_, 0, 0);
    // The pass's own Blit reads the camera's current colour buffer and writes the other one, then
    // the two swap roles. That is why the expected listing goes from colorA to colorB here and the
    // final blit reads colorB.
    Blit(*cmd, data, *material_, 0);
    // The commands are handed to the context before the buffer goes back to the pool, where a
    // later Get may take it for other work.
    context.ExecuteCommandBuffer(*cmd);
    engine::CommandBufferPool::Release(cmd);
  }
  // Pairs with the GetTemporaryRT in OnCameraSetup; without it the validator would report the
  // target as not released in its frame.
  void OnCameraCleanup(engine::CommandBuffer& cmd) override { cmd.ReleaseTemporaryRT(kHalf); }

  static inline const int32_t kHalf = engine::Shader::PropertyToID("_HalfTarget");

 private:
  std::shared_ptr<engine::Material> material_;
  std::shared_ptr<engine::Mesh> mesh_;
};

class EffectFeature : public engine::RenderFeature {
 public:
  EffectFeature(std::shared_ptr<engine::Material> material, std::shared_ptr<engine::Mesh> mesh)
      : pass_(std::move(material), std::move(mesh)) {}
  void AddRenderPasses(engine::Renderer& renderer, const engine::RenderingData&) override {
    // The renderer is given the address of a member, so this feature must stay alive for as long
    // as the renderer may run the pass.
    renderer.EnqueuePass(&pass_);
  }

 private:
  EffectPass pass_;
};

class RenderModelTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    RegisterPlatformTypes();
    // Fixes the size that the expected listings rely on, such as the 640x360 half-size target.
    engine::Screen::SetResolution(1280, 720);
  }
  void TearDown() override {
    testing_support::UninstallPipeline();
    // Shader globals outlast a frame, so a texture set by one test, such as _HalfTex, would still
    // be visible in the next without this reset.
    engine::Shader::ResetGlobals();
    EngineTest::TearDown();
  }
  // Text of the frame drawn last. Matrices are printed as "[matrix]", so the comparison does not
  // depend on a camera's exact numbers.
  static std::string Listing() {
    return engine::FrameText(engine::RenderPipeline::lastFrame(), engine::FrameTextOptions{false});
  }
};

TEST_F(RenderModelTest, PassStepsTargetsAndDrawsRecordInOrderAndTheFrameIsSound) {
  auto shader = BlurShader();
  auto material = std::make_shared<engine::Material>(shader);
  material->set_name("Blur");
  auto mesh = engine::Mesh::Quad();
  const auto pipeline = testing_support::InstallPipeline({{std::make_shared<EffectFeature>(material, mesh)}});
  engine::SceneObject* go = Make("Main");
  go->AddComponent<engine::Camera>();
  // Post-processing needs this flag on the camera and m_UsePost on the pipeline asset; the end of
  // the test switches them off one at a time.
  go->AddComponent<engine::CameraPipelineData>()->renderPostProcessing = true;

  engine::Engine::Tick(0.02f);
  // The listing fixes the order in which the steps run. The temporary is got before the opaque
  // draws, but the pass's targets are set and cleared just before its own commands. Its release
  // comes after the post-processing stage rather than right after Execute, so the target stays
  // live until the camera's cleanup. The final blit comes last, after that release.
  EXPECT_EQ(Listing(),
            "Main | SetupCamera | SetViewProjection view=[matrix] projection=[matrix]\n"
            "Main | RenderPassSetup | GetTemporaryRT _HalfTarget size=640x360 depth=0 format=8 filter=1\n"
            "Main | DrawOpaqueObjects | Stage Opaque\n"
            "Main | DrawRenderers | DrawRenderers tags=SRPDefaultUnlit,UniversalForward,UniversalForwardOnly "
            "sorting=CommonOpaque queue=0..2500 layers=0x0 view=[matrix] projection=[matrix] culling=[matrix]\n"
            "Main | DrawSkybox | Stage Skybox\n"
            "Main | DrawTransparentObjects | Stage Transparent\n"
            "Main | DrawRenderers | DrawRenderers tags=SRPDefaultUnlit,UniversalForward,UniversalForwardOnly "
            "sorting=CommonTransparent queue=2501..5000 layers=0x0 view=[matrix] projection=[matrix] culling=[matrix]\n"
            "Main | RenderPassConfigure | SetRenderTarget color=tmp:_HalfTarget,tmp:_HalfTarget depth=none load=Clear "
            "store=Store\n"
            "Main | RenderPassConfigure | ClearRenderTarget depth=no color=yes value=(0, 0, 0, 1)\n"
            "Main | Effect | SetViewport rect=(0, 0, 640, 360)\n"
            "Main | Effect | SetGlobalTexture _HalfTex=tmp:_HalfTarget\n"
            "Main | Effect | DispatchCompute shader=Histogram kernel=CSMain groups=8x4x1\n"
            "Main | Effect | DrawFullScreen material=Blur(Hidden/Blur) pass=1:Vertical\n"
            "Main | Effect | DrawMesh mesh=Quad submesh=0 material=Blur(Hidden/Blur) pass=0:Horizontal matrix=[matrix]\n"
            "Main | Effect | Blit source=colorA destination=colorB material=Blur(Hidden/Blur) pass=0:Horizontal\n"
            "Main | PostProcessing | Stage PostProcessing\n"
            "Main | RenderPassCleanup | ReleaseTemporaryRT _HalfTarget\n"
            "Main | FinalBlit | Blit source=colorB destination=camera\n");
  EXPECT_EQ(testing_support::FrameProblems(), "");
  // The global still names the temporary after the frame, although the target itself has been
  // released.
  EXPECT_EQ(engine::Shader::GetGlobalTexture(engine::Shader::PropertyToID("_HalfTex")),
            RenderTargetIdentifier::Temporary(EffectPass::kHalf));

  // The next frame starts again on the first colour buffer; without
  // post-processing on the camera the stage is left out.
  go->GetComponent<engine::CameraPipelineData>()->renderPostProcessing = false;
  // The first frame ended with colorB as the current buffer. If the swap carried over, this
  // frame's blit would read colorB and write colorA.
  engine::Engine::Tick(0.02f);
  const std::string next = Listing();
  EXPECT_NE(next.find("Blit source=colorA destination=colorB"), std::string::npos);
  EXPECT_EQ(next.find("Stage PostProcessing"), std::string::npos);
  // The reverse case: the camera asks for post-processing again, but the asset's switch is off,
  // and that is enough to leave the stage out.
  pipeline->m_UsePost = false;
  go->GetComponent<engine::CameraPipelineData>()->renderPostProcessing = true;
  engine::Engine::Tick(0.02f);
  EXPECT_EQ(Listing().find("Stage PostProcessing"), std::string::npos);
}

// Each case records a few commands into a frame of its own and lists a fragment of each problem
// expected, in the order the validator reports them. An empty list means that the frame must pass.
TEST_F(RenderModelTest, ValidatorFindsEveryKindOfFault) {
  auto material = std::make_shared<engine::Material>(BlurShader());
  material->set_name("Blur");
  const int32_t a = engine::Shader::PropertyToID("_A");
  const int32_t b = engine::Shader::PropertyToID("_B");
  const engine::TemporaryTargetDescriptor sized{64, 32};
  struct Case {
    const char* what;
    std::function<void(engine::CommandBuffer&)> record;
    std::vector<std::string> problems;  // each found in the matching line
  };
  const std::vector<Case> cases = {
      {"sound", [&](engine::CommandBuffer& c) {
         c.GetTemporaryRT(a, sized);
         c.SetRenderTarget(RenderTargetIdentifier::Temporary(a));
         // Pass -1 with a material is accepted, unlike an index at or past the shader's pass
         // count.
         c.Blit(RenderTargetIdentifier::Temporary(a), RenderTargetIdentifier::CameraTarget(), material.get(), -1);
         c.ReleaseTemporaryRT(a);
         c.GetTemporaryRT(a, sized);  // again after its release
         c.ReleaseTemporaryRT(a);
       }, {}},
      {"kept", [&](engine::CommandBuffer& c) { c.GetTemporaryRT(a, sized); },
       {"temporary target '_A' is not released in the frame that got it"}},
      {"after release", [&](engine::CommandBuffer& c) {
         c.GetTemporaryRT(a, sized);
         c.ReleaseTemporaryRT(a);
         // Commands are counted from 1, so this third one is reported as "command 3".
         c.SetGlobalTexture(b, RenderTargetIdentifier::Temporary(a));
       }, {"command 3: a global texture uses temporary target '_A' after its release"}},
      {"before got", [&](engine::CommandBuffer& c) {
         c.Blit(RenderTargetIdentifier::CameraTarget(), RenderTargetIdentifier::Temporary(b));
       }, {"a blit's destination uses temporary target '_B' before it was got"}},
      {"empty size", [&](engine::CommandBuffer& c) {
         // One side of zero is enough to make the size a fault. The target is still released, so
         // that no second problem is reported.
         c.GetTemporaryRT(a, {0, 32});
         c.ReleaseTemporaryRT(a);
       }, {"temporary target '_A' of 0 x 32 pixels"}},
      {"twice", [&](engine::CommandBuffer& c) {
         // Two faults in one recording: the second get finds the target live, the first release
         // ends it, and the second release finds nothing held.
         c.GetTemporaryRT(a, sized);
         c.GetTemporaryRT(a, sized);
         c.ReleaseTemporaryRT(a);
         c.ReleaseTemporaryRT(a);
       }, {"got again while live", "released while not held"}},
      {"missing pass", [&](engine::CommandBuffer& c) { c.DrawFullScreen(*material, 2); },
       {"a full-screen draw names pass 2 of material 'Blur', whose shader has 2"}},
      {"missing blit pass", [&](engine::CommandBuffer& c) {
         // The same pass check applies to blits: the shader has 2 passes, so 5 is out of range.
         c.Blit(RenderTargetIdentifier::CameraTarget(), RenderTargetIdentifier::CameraTarget(), material.get(), 5);
       }, {"a blit names pass 5"}},
  };
  for (const Case& c : cases) {
    // A new context for each case keeps one case's targets and commands out of the next one's
    // report.
    engine::RenderContext context;
    context.BeginFrame();
    engine::CommandBuffer* cmd = engine::CommandBufferPool::Get("Faulty");
    c.record(*cmd);
    context.ExecuteCommandBuffer(*cmd);
    engine::CommandBufferPool::Release(cmd);
    const std::vector<std::string> found = engine::ValidateFrame(context.recorded());
    // The counts must agree before the loop below, which uses one index for both lists. This also
    // catches extra problems that a search for fragments alone would miss.
    ASSERT_EQ(found.size(), c.problems.size()) << c.what << ": " << (found.empty() ? "" : found[0]);
    for (std::size_t i = 0; i < found.size(); ++i)
      EXPECT_NE(found[i].find(c.problems[i]), std::string::npos) << c.what << ": " << found[i];
  }

  // A draw whose override material is gone.
  engine::RenderContext context;
  context.BeginFrame();
  engine::DrawingSettings drawing;
  {
    // The inner scope destroys the material while the drawing settings keep its reference. The
    // reference does not own the material, so by the time the draw is recorded it names an object
    // that no longer exists.
    auto gone = std::make_shared<engine::Material>(BlurShader());
    drawing.overrideMaterial = gone->Ref();
  }
  context.DrawRenderers({}, drawing, {});
  const auto found = engine::ValidateFrame(context.recorded());
  ASSERT_EQ(found.size(), 1u);
  EXPECT_NE(found[0].find("a renderers draw names a material that is gone"), std::string::npos);
}

TEST_F(RenderModelTest, ShadersMaterialsAndMeshesLoadFromTheirFiles) {
  std::map<std::string, std::shared_ptr<engine::Asset>> loaded;
  // Stands in for the asset store: it answers from the map and gives null for an unknown path. The
  // map is captured by reference, so assets added after this line are found too.
  const auto resolver = [&](std::string_view path) -> std::shared_ptr<engine::Asset> {
    const auto it = loaded.find(std::string(path));
    return it == loaded.end() ? nullptr : it->second;
  };
  // "_Power" leaves out its kind and gives a plain number, while "_Tint" states Color and gives
  // four. The result is stored under its path so that the material below can refer to it.
  loaded["fx/glow.shader"] = engine::LoadAssetFromBytes("fx/glow.shader", Bytes(R"({"type": "Shader",
      "name": "FX/Glow", "renderQueue": 3000, "passes": ["Glow", "Add"],
      "properties": [{"name": "_Power", "default": 2}, {"name": "_Tint", "kind": "Color", "default": [1, 0.5, 0, 1]},
                     {"name": "_MainTex", "kind": "Texture"}]})"));
  auto shader = engine::AssetCast<engine::Shader>(loaded["fx/glow.shader"]);
  ASSERT_TRUE(shader);
  // Loading the file was enough to make the shader findable by its name; the material "b.mat"
  // below depends on this.
  EXPECT_EQ(engine::Shader::Find("FX/Glow"), shader);
  EXPECT_EQ(shader->FindPass("Add"), 1);
  EXPECT_EQ(shader->FindPass("None"), -1);

  // This material names its shader by asset path, which goes through the resolver.
  auto material = engine::AssetCast<engine::Material>(engine::LoadAssetFromBytes(
      "fx/glow.mat", Bytes(R"({"type": "Material", "shader": {"asset": "fx/glow.shader"},
          "floats": {"_Power": 4}, "keywords": ["_GLOW_ON"]})"),
      resolver));
  ASSERT_TRUE(material);
  // The file's own value of 4 wins over the shader's default of 2.
  EXPECT_EQ(material->GetFloat(engine::Shader::PropertyToID("_Power")), 4.0f);
  EXPECT_EQ(material->GetColor(engine::Shader::PropertyToID("_Tint")), glm::vec4(1.0f, 0.5f, 0.0f, 1.0f));  // default
  // The material file gives no queue, so the shader's 3000 applies.
  EXPECT_EQ(material->renderQueue(), 3000);
  EXPECT_TRUE(material->IsKeywordEnabled(engine::Shader::PropertyToID("_GLOW_ON")));
  EXPECT_TRUE(material->HasProperty(engine::Shader::PropertyToID("_MainTex")));
  // Here the shader is named by a plain string and no resolver is passed, so it is found by its
  // registered name. The file's queue of 2450 replaces the shader's 3000.
  auto byName = engine::AssetCast<engine::Material>(
      engine::LoadAssetFromBytes("b.mat", Bytes(R"({"type": "Material", "shader": "FX/Glow", "renderQueue": 2450})")));
  ASSERT_TRUE(byName);
  EXPECT_EQ(byName->sharedShader(), shader);
  EXPECT_EQ(byName->renderQueue(), 2450);

  auto mesh = engine::AssetCast<engine::Mesh>(engine::LoadAssetFromBytes(
      "tri.mesh", Bytes(R"({"type": "Mesh", "vertices": [[0, 0, 0], [1, 0, 0], [0, 1, 0]], "triangles": [0, 1, 2]})")));
  ASSERT_TRUE(mesh);
  EXPECT_EQ(mesh->vertexCount(), 3);

  testing_support::ConsoleCapture console;
  // The bodies fail for different reasons: a shader without a name, one without passes, a material
  // whose shader is unknown, one that names no shader, and a mesh whose triangle uses index 1 when
  // its single vertex is index 0.
  for (const char* body : {R"({"type": "Shader", "passes": ["A"]})", R"({"type": "Shader", "name": "X", "passes": []})",
                           R"({"type": "Material", "shader": "No/Such"})", R"({"type": "Material"})",
                           R"({"type": "Mesh", "vertices": [[0, 0, 0]], "triangles": [0, 0, 1]})"}) {
    EXPECT_EQ(engine::LoadAssetFromBytes("bad.asset", Bytes(body)), nullptr) << body;
  }
}

TEST_F(RenderModelTest, RendererAssetsAndTheRendererListDrawTheCamerasTheirIndexNames) {
  std::map<std::string, std::shared_ptr<engine::Asset>> loaded;
  const auto resolver = [&](std::string_view path) -> std::shared_ptr<engine::Asset> {
    const auto it = loaded.find(std::string(path));
    return it == loaded.end() ? nullptr : it->second;
  };
  // A layer mask may be a number, as with 1 and 512 (bit 9), or a list, where an empty one is
  // accepted. The second feature is loaded although it is inactive.
  loaded["r/main.asset"] = engine::LoadAssetFromBytes("r/main.asset", Bytes(R"({"type": "RendererData",
      "opaqueLayerMask": 1, "transparentLayerMask": [],
      "rendererFeatures": [{"type": "OverrideCameraRenderFeature", "name": "OverrideCameraRenderFeature",
        "settings": {"_event": 550, "filteringSettings": {"layerMask": 512},
                     "cameraSettings": {"offset": [0, 0, 1, 0], "cameraFieldOfView": 20}}},
        {"type": "RenderObjects", "name": "Objects", "isActive": false}]})"));
  loaded["r/plain.asset"] = engine::LoadAssetFromBytes("r/plain.asset", Bytes(R"({"type": "RendererData"})"));
  // The order of the list gives the renderer indices: 0 is main with the camera override and 1 is
  // plain, which is also the default.
  auto asset = engine::AssetCast<engine::RenderPipelineAsset>(engine::LoadAssetFromBytes(
      "pipe.asset", Bytes(R"({"type": "RenderPipelineAsset", "m_DefaultRendererIndex": 1, "m_UsePost": false,
          "m_RendererDataList": [{"asset": "r/main.asset"}, {"asset": "r/plain.asset"}]})"),
      resolver));
  ASSERT_TRUE(asset);
  ASSERT_EQ(asset->m_RendererDataList.size(), 2u);
  const auto& features = asset->m_RendererDataList[0]->rendererFeatures;
  ASSERT_EQ(features.size(), 2u);
  // The loader has to make the concrete type named in the file, since the settings checked below
  // belong to that class.
  auto* overrideCamera = dynamic_cast<OverrideCameraRenderFeature*>(features[0].get());
  ASSERT_NE(overrideCamera, nullptr);
  EXPECT_EQ(overrideCamera->name(), "OverrideCameraRenderFeature");
  EXPECT_EQ(overrideCamera->settings._event, 550);
  EXPECT_EQ(overrideCamera->settings.filteringSettings.layerMask, 512u);
  EXPECT_EQ(overrideCamera->settings.cameraSettings.offset, glm::vec4(0.0f, 0.0f, 1.0f, 0.0f));
  EXPECT_FALSE(features[1]->isActive);
  EXPECT_EQ(engine::RenderFeatureTypes::NameOf(*features[1]), "RenderObjects");

  engine::GraphicsSettings::set_renderPipelineAsset(asset.get());
  engine::SceneObject* go = Make("Main");
  go->AddComponent<engine::Camera>();
  auto* data = go->AddComponent<engine::CameraPipelineData>();
  // No renderer has been set on this camera yet, so it gets the asset's default, index 1.
  EXPECT_EQ(data->scriptableRenderer(), asset->GetRenderer(1));  // -1: the default
  data->SetRenderer(0);
  EXPECT_EQ(data->scriptableRenderer(), asset->GetRenderer(0));
  engine::Engine::Tick(0.02f);
  // This command comes from the override feature, which belongs to renderer 0 and not to the
  // default, so it shows that SetRenderer decides what is drawn.
  EXPECT_NE(Listing().find("Main | OverrideCameraRenderFeature | SetGlobalFloat _KeshPerspectiveRenderer=1"),
            std::string::npos);

  testing_support::ConsoleCapture console;
  // The list has two renderers, so index 7 falls back to the default with a warning. The second
  // call below shows that asking again does not repeat it.
  data->SetRenderer(7);
  EXPECT_EQ(data->scriptableRenderer(), asset->GetRenderer(1));
  data->scriptableRenderer();
  EXPECT_EQ(console.Count(engine::LogType::Warning, "Renderer at index 7 is missing"), 1);  // once per index

  // A feature this build cannot make is left out; the others stay.
  console.Clear();
  auto partial = engine::AssetCast<engine::RendererData>(engine::LoadAssetFromBytes("part.asset", Bytes(R"({
      "type": "RendererData", "rendererFeatures": [{"type": "NoSuchFeature"},
        {"type": "OverrideCameraRenderFeature", "name": "Bad", "settings": {"filteringSettings": {"layerMask": ["NoSuchLayer"]}}},
        {"type": "RenderObjects", "name": "Kept"}]})")));
  ASSERT_TRUE(partial);
  // Two of the three features are dropped, one for its unknown type and one for settings that name
  // an unknown layer, so "Kept" moves up to index 0.
  ASSERT_EQ(partial->rendererFeatures.size(), 1u);
  EXPECT_EQ(partial->rendererFeatures[0]->name(), "Kept");
  EXPECT_EQ(console.Count(engine::LogType::Error, "unknown render feature type 'NoSuchFeature'"), 1);
  EXPECT_EQ(console.Count(engine::LogType::Error, "render feature 'Bad' is unusable (no layer is named \"NoSuchLayer\")"), 1);
  // Faults outside the feature list are not skipped: an unknown layer in the renderer's own mask,
  // or a renderer file that cannot be resolved, makes the whole asset fail to load.
  for (const char* body :
       {R"({"type": "RendererData", "opaqueLayerMask": ["NoSuchLayer"]})",
        R"({"type": "RenderPipelineAsset", "m_RendererDataList": [{"asset": "r/missing.asset"}]})"}) {
    EXPECT_EQ(engine::LoadAssetFromBytes("bad.asset", Bytes(body), resolver), nullptr) << body;
  }
}

TEST_F(RenderModelTest, BeginCameraCallbacksRunBeforeTheRendererIsChosen) {
  // Renderer 0 has no features and renderer 1 has the camera override, so the override's commands
  // in the listing reveal which one drew.
  const auto pipeline = testing_support::InstallPipeline(
      {{}, {std::make_shared<OverrideCameraRenderFeature>()}});
  std::vector<std::string> seen;
  engine::SceneObject* go = Make("Main");
  go->AddComponent<engine::Camera>();
  auto* second = Make("Second")->AddComponent<engine::Camera>();
  // Cameras are drawn in order of rising depth. Main keeps its default and comes first, which lets
  // its callback act on cameras whose turn is still to come.
  second->depth = 1.0f;
  auto* doomed = Make("Doomed")->AddComponent<engine::Camera>();
  doomed->depth = 2.0f;
  auto* self = Make("Self")->AddComponent<engine::Camera>();
  self->depth = 3.0f;
  const int id = engine::RenderPipeline::AddBeginCameraRendering([&](engine::RenderContext&, engine::Camera& camera) {
    // The name is noted before anything else, since the camera may be destroyed further down.
    seen.push_back(camera.name());
    if (camera.name() == "Self") {  // a camera may even end itself here
      // Returning at once matters: the camera reference is no longer valid after this call, and
      // the code below would use it.
      engine::Object::DestroyImmediate(camera.sceneObject());
      return;
    }
    camera.sceneObject()->GetOrAddComponent<engine::CameraPipelineData>()->SetRenderer(1);
    if (camera.name() == "Main") {  // later cameras may go
      // One later camera is disabled and the other destroyed while the frame is under way. Neither
      // may be called back or drawn, so seen goes straight from Main to Self.
      second->set_enabled(false);
      engine::Object::DestroyImmediate(doomed->sceneObject());
    }
  });
  engine::Engine::Tick(0.02f);
  // The callback refers to local variables of this test, so it must be removed before they go out
  // of scope.
  engine::RenderPipeline::RemoveBeginCameraRendering(id);
  EXPECT_EQ(seen, (std::vector<std::string>{"Main", "Self"}));
  // Self had its callback but ended itself there, so no commands may be recorded for it.
  EXPECT_EQ(Listing().find("Self |"), std::string::npos);
  // The renderer switched in the callback drew this frame.
  EXPECT_NE(Listing().find("Main | OverrideCameraRenderFeature |"), std::string::npos);
  EXPECT_EQ(testing_support::FrameProblems(), "");

  // Second was disabled rather than destroyed, so it can be drawn again. The size of seen stays at
  // 2 because the callback is gone.
  second->set_enabled(true);
  engine::Engine::Tick(0.02f);
  EXPECT_EQ(seen.size(), 2u);  // removed
  EXPECT_NE(Listing().find("Second | SetupCamera"), std::string::npos);
}

}  // namespace
