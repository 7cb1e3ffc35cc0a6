/*
 * Checks what the render pipeline records for a frame: the order of cameras and their passes, the
 * matrices set up for a camera, and the globals, keywords and draws that pass through a render
 * context. For the order checks, each pass carries a number that travels as the layer mask of its
 * draw and is read back from the last frame as "camera:number" text. A tick must therefore run
 * before the frame is read. Teardown removes the pipeline, so one test's features do not reach the
 * next.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/render/command_buffer.h"
#include "platform/render/render_context.h"
#include "platform/render/render_feature.h"
#include "platform/render/render_pipeline.h"
#include "platform/render/shader.h"
#include "platform/render/camera_pipeline_data.h"
#include "support/engine_fixture.h"
#include "support/render_fixture.h"

using engine::CameraRenderType;
using engine::RenderPassEvent;

namespace {

// A pass that draws with its own id as the layer mask, so the record shows
// which pass ran for which camera.
class TaggedPass : public engine::RenderPass {
 public:
  TaggedPass(RenderPassEvent event, uint32_t id) : RenderPass(event), id_(id) {}
  void Execute(engine::RenderContext& context, const engine::RenderingData& data) override {
    engine::FilteringSettings filtering;
    filtering.layerMask = id_;
    context.DrawRenderers(data, {}, filtering);
  }

 private:
  uint32_t id_;
};

// Builds its passes from a list of event and id pairs. The feature owns the passes and lends the
// renderer raw pointers, so it must outlive any frame that still has them queued.
class TaggedFeature : public engine::RenderFeature {
 public:
  explicit TaggedFeature(std::vector<std::pair<RenderPassEvent, uint32_t>> passes) : specs_(std::move(passes)) {}
  void Create() override {
    ++creations;
    // Clearing first means a repeated Create replaces the passes instead of doubling them; the
    // repeat then shows only in the counter.
    passes_.clear();
    for (const auto& [event, id] : specs_) passes_.push_back(std::make_unique<TaggedPass>(event, id));
  }
  void AddRenderPasses(engine::Renderer& renderer, const engine::RenderingData&) override {
    // Passes go in as listed, not sorted by event, which leaves the sorting to the renderer under
    // test.
    for (const auto& pass : passes_) renderer.EnqueuePass(pass.get());
  }
  int creations = 0;

 private:
  std::vector<std::pair<RenderPassEvent, uint32_t>> specs_;
  std::vector<std::unique_ptr<TaggedPass>> passes_;
};

class RenderPipelineTest : public testing_support::EngineTest {
 protected:
  // The frame's problems are read while the pipeline is still installed, so every test of this
  // fixture also fails on a problem it did not look for itself. The base teardown comes last.
  void TearDown() override {
    EXPECT_EQ(testing_support::FrameProblems(), "");
    testing_support::UninstallPipeline();
    EngineTest::TearDown();
  }

  // Renderer 0 of the installed pipeline draws a camera of rendererIndex 0,
  // renderer 1 (which has no features) one of rendererIndex 1.
  engine::Camera* MakeCamera(const std::string& name, CameraRenderType type, int32_t rendererIndex, float depth = 0.0f) {
    engine::SceneObject* go = Make(name);
    auto* camera = go->AddComponent<engine::Camera>();
    camera->depth = depth;
    // The pipeline data sits on the camera's own object, so a test can reach the stack later
    // through GetComponent on the camera.
    auto* data = go->AddComponent<engine::CameraPipelineData>();
    data->renderType = type;
    data->rendererIndex = rendererIndex;
    return camera;
  }

  // "camera:layerMask" for every pass draw of the last frame, in order.
  static std::vector<std::string> Draws() {
    std::vector<std::string> out;
    for (const auto& d : testing_support::PassDraws(engine::RenderPipeline::lastFrame()))
      out.push_back(d.camera + ":" + std::to_string(d.draw.filtering.layerMask));
    return out;
  }
};

TEST_F(RenderPipelineTest, BaseCamerasByDepthEachFollowedByItsOverlayStack) {
  // The ids are enqueued as 2, 3, 1. Id 1 has the earlier event and must move to the front, while
  // 2 and 3 share an event and must keep their order, giving 1, 2, 3.
  const testing_support::FeatureList features{
      std::make_shared<TaggedFeature>(
          std::vector<std::pair<RenderPassEvent, uint32_t>>{{engine::AfterRenderingTransparents, 2}}),
      std::make_shared<TaggedFeature>(std::vector<std::pair<RenderPassEvent, uint32_t>>{
          {engine::AfterRenderingTransparents, 3}, {engine::BeforeRenderingOpaques, 1}})};
  const auto pipeline = testing_support::InstallPipeline({features, {}});

  // The camera with the greater depth is made first, so creation order cannot produce the expected
  // result by chance.
  engine::Camera* late = MakeCamera("late", CameraRenderType::Base, 0, 5.0f);
  engine::Camera* early = MakeCamera("early", CameraRenderType::Base, 0, -1.0f);
  engine::Camera* ui = MakeCamera("ui", CameraRenderType::Overlay, 0);
  engine::Camera* hidden = MakeCamera("hidden", CameraRenderType::Overlay, 0);
  engine::Camera* notOverlay = MakeCamera("notOverlay", CameraRenderType::Base, 1, 9.0f);
  MakeCamera("stray", CameraRenderType::Overlay, 0);  // in no stack: never drawn
  hidden->set_enabled(false);
  auto& stack = early->GetComponent<engine::CameraPipelineData>()->cameraStack;
  // Of these three only ui may draw: hidden is disabled and notOverlay is a Base camera. Renderer
  // 1 has no features, so notOverlay adds no entry on its own turn either.
  stack = {ui, hidden, notOverlay};
  // An overlay may sit in several stacks and is drawn once for each, so the list has early, ui,
  // late, ui with three passes each, 12 entries.
  late->GetComponent<engine::CameraPipelineData>()->cameraStack = {ui};

  engine::Engine::Tick(0.02f);
  // Passes of one camera run by event, enqueue order within an event.
  const std::vector<std::string> expected = {"early:1", "early:2", "early:3", "ui:1",   "ui:2",
                                             "ui:3",    "late:1",  "late:2",  "late:3", "ui:1",
                                             "ui:2",    "ui:3"};
  EXPECT_EQ(Draws(), expected);

  // Features are created once, when the renderer is first drawn with.
  engine::Engine::Tick(0.02f);
  EXPECT_EQ(std::static_pointer_cast<TaggedFeature>(features[0])->creations, 1);
  EXPECT_EQ(engine::CommandBufferPool::InUseCount(), 0);

  // Switching off the second feature takes away ids 3 and 1. Destroying late also takes away the
  // ui draws that its stack caused, so two entries remain.
  features[1]->isActive = false;
  engine::Object::DestroyImmediate(late->sceneObject());
  engine::Engine::Tick(0.02f);
  EXPECT_EQ(Draws(), (std::vector<std::string>{"early:2", "ui:2"}));
}

TEST_F(RenderPipelineTest, EveryCameraBeginsWithItsOwnViewAndProjection) {
  engine::Camera* camera = MakeCamera("scene", CameraRenderType::Base, -1);  // no pipeline asset: no renderer
  camera->orthographic = true;
  camera->transform()->set_position({1.0f, 2.0f, -10.0f});
  engine::Engine::Tick(0.02f);
  const auto frame = engine::RenderPipeline::lastFrame();
  // Without a renderer no pass runs, so the setup buffer with its single command is the whole
  // frame.
  ASSERT_EQ(frame.size(), 1u);
  EXPECT_EQ(engine::Shader::IdToName(frame[0].nameId), "SetupCamera");
  ASSERT_EQ(frame[0].commands.size(), 1u);
  const auto& vp = std::get<engine::command::SetViewProjection>(frame[0].commands[0]);
  EXPECT_EQ(vp.view, camera->worldToCameraMatrix());
  EXPECT_EQ(vp.projection, camera->projectionMatrix());
}

TEST_F(RenderPipelineTest, ExecutedBuffersSetGlobalsAndDrawsSeeTheViewInEffect) {
  // Shader globals are static state shared by all tests in the process, so they are reset here and
  // again at the end.
  engine::Shader::ResetGlobals();
  const int32_t value = engine::Shader::PropertyToID("_TestValue");
  const int32_t keyword = engine::Shader::PropertyToID("_TEST_KEYWORD");
  EXPECT_EQ(engine::Shader::PropertyToID("_TestValue"), value);
  EXPECT_EQ(engine::Shader::IdToName(value), "_TestValue");
  EXPECT_EQ(engine::Shader::IdToName(-5), "");

  engine::RenderContext context;
  context.BeginFrame();
  engine::CommandBuffer* cmd = engine::CommandBufferPool::Get("test");
  const glm::mat4 view = glm::mat4(2.0f);
  // Different factors for the two matrices, so a swap of view and projection would be noticed in
  // the draw below.
  cmd->SetViewProjectionMatrices(view, glm::mat4(3.0f));
  cmd->SetGlobalFloat(value, 4.0f);
  // The float, vector and matrix use the same id on purpose: each kind is stored separately, and
  // all three values are read back below.
  cmd->SetGlobalVector(value, glm::vec4(1.0f, 2.0f, 3.0f, 4.0f));
  cmd->SetGlobalMatrix(value, view);
  cmd->EnableShaderKeyword(keyword);
  context.ExecuteCommandBuffer(*cmd);
  // The context must keep its own record of the commands, because the buffer is emptied here and
  // frame[0] is still expected to hold five: the matrices, three globals and one keyword.
  cmd->Clear();
  // No matrices are passed in, so those found in the recorded draw can only come from the buffer
  // executed before it.
  context.DrawRenderers({}, {}, {});
  cmd->DisableShaderKeyword(keyword);
  context.ExecuteCommandBuffer(*cmd);
  engine::CommandBufferPool::Release(cmd);
  engine::CommandBufferPool::Release(cmd);  // twice: ignored
  EXPECT_EQ(engine::CommandBufferPool::InUseCount(), 0);

  EXPECT_EQ(engine::Shader::GetGlobalFloat(value), 4.0f);
  EXPECT_EQ(engine::Shader::GetGlobalVector(value), glm::vec4(1.0f, 2.0f, 3.0f, 4.0f));
  EXPECT_EQ(engine::Shader::GetGlobalMatrix(value), view);
  EXPECT_FALSE(engine::Shader::IsKeywordEnabled(keyword));

  const auto frame = context.recorded();
  ASSERT_EQ(frame.size(), 3u);
  EXPECT_EQ(frame[0].commands.size(), 5u);
  const auto& draw = std::get<engine::command::DrawRenderers>(frame[1].commands.at(0));
  EXPECT_EQ(draw.view, view);
  EXPECT_EQ(draw.projection, glm::mat4(3.0f));
  EXPECT_EQ(std::get<engine::command::SetKeyword>(frame[2].commands.at(0)).enabled, false);

  // A pooled buffer comes back empty under its new name.
  engine::CommandBuffer* again = engine::CommandBufferPool::Get("other");
  // The pool hands out the same object again, so a pointer kept after Release may already refer to
  // a buffer in someone else's use.
  EXPECT_EQ(again, cmd);
  EXPECT_TRUE(again->commands().empty());
  EXPECT_EQ(engine::Shader::IdToName(again->nameId()), "other");
  engine::CommandBufferPool::Release(again);
  engine::Shader::ResetGlobals();
}

TEST_F(RenderPipelineTest, CullingMatrixStaysSetUntilReset) {
  engine::Camera* camera = MakeCamera("scene", CameraRenderType::Base, -1);
  const glm::mat4 own = camera->projectionMatrix() * camera->worldToCameraMatrix();
  EXPECT_EQ(camera->cullingMatrix(), own);
  // A matrix set by hand wins over the computed one, even after the camera moves. The reset goes
  // back to computing from the current position, not to the value held in own.
  camera->set_cullingMatrix(glm::mat4(5.0f));
  camera->transform()->set_position({0.0f, 0.0f, 3.0f});
  EXPECT_EQ(camera->cullingMatrix(), glm::mat4(5.0f));
  camera->ResetCullingMatrix();
  EXPECT_EQ(camera->cullingMatrix(), camera->projectionMatrix() * camera->worldToCameraMatrix());
}

}  // namespace
