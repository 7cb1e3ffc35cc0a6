/*
 * Checks the render feature that draws chosen layers with a field of view and a view offset of
 * their own: the commands recorded around its draws, the passes' events and the moment at which a
 * changed setting takes effect. The fixture installs a pipeline with the feature for an
 * orthographic camera; a test then ticks the engine and reads the recorded buffers of the last
 * frame. Expected matrices are worked out in this file and compared element by element. Shader
 * globals are static, so they are reset before and after each test, and teardown also requires
 * that the last frame reported no problems.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/object/layer_mask.h"
#include "platform/render/camera.h"
#include "platform/render/override_camera_render_feature.h"
#include "platform/render/override_camera_render_pass.h"
#include "platform/render/render_pipeline.h"
#include "platform/render/shader.h"
#include "platform/ui/screen.h"
#include "platform/render/camera_pipeline_data.h"
#include "support/engine_fixture.h"
#include "support/render_fixture.h"

namespace cmd = engine::command;

namespace {

// No test sets the clip planes, so these two have to agree with what a newly added camera has.
constexpr float kNear = 0.3f;
constexpr float kFar = 1000.0f;
constexpr float kAspect = 1280.0f / 720.0f;

// Written out from the clip convention (z from -w to w), independent of the
// library the engine builds its matrices with.
glm::mat4 Perspective(float fovDegrees) {
  // Multiplying by pi / 360 turns degrees into half the angle in radians. For 30 degrees this is 1
  // / tan(15 degrees), about 3.732.
  const float f = 1.0f / std::tan(fovDegrees * 3.14159265f / 360.0f);
  glm::mat4 m(0.0f);
  m[0][0] = f / kAspect;
  m[1][1] = f;
  // Together with the [3][2] element this maps the near plane to -1 and the far plane to 1 after
  // the division by w.
  m[2][2] = (kFar + kNear) / (kNear - kFar);
  // The first index is the column, so this makes w equal to -z, the distance in front of a camera
  // that looks down -z.
  m[2][3] = -1.0f;
  m[3][2] = 2.0f * kFar * kNear / (kNear - kFar);
  return m;
}

glm::mat4 Orthographic(float size) {
  // The size is half the height of the view: a size of 5 gives 1 / 5 = 0.2 for y, and with the
  // aspect of 16:9 a half width of 8.889 and 0.1125 for x.
  glm::mat4 m(1.0f);
  m[0][0] = 1.0f / (size * kAspect);
  m[1][1] = 1.0f / size;
  m[2][2] = -2.0f / (kFar - kNear);
  m[3][2] = -(kFar + kNear) / (kFar - kNear);
  return m;
}

// The scene camera sits at (0, 0, -10) looking along +z: camera space looks
// down -z, so z flips and the translation is (0, 0, -10).
glm::mat4 SceneView() {
  glm::mat4 v(1.0f);
  v[2][2] = -1.0f;
  v[3] = {0.0f, 0.0f, -10.0f, 1.0f};
  return v;
}

void ExpectNear(const glm::mat4& actual, const glm::mat4& expected) {
  for (int c = 0; c < 4; ++c) {
    for (int r = 0; r < 4; ++r) EXPECT_NEAR(actual[c][r], expected[c][r], 1e-5f) << "[" << c << "][" << r << "]";
  }
}

class OverrideCameraTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Shader::ResetGlobals();
    engine::Screen::SetResolution(1280, 720);
    engine::SceneObject* go = Make("FishCamera");
    go->transform()->set_position({0.0f, 0.0f, -10.0f});
    camera = go->AddComponent<engine::Camera>();
    // An orthographic camera makes the perspective override easy to tell from the camera's own
    // projection, which has to come back after each pass.
    camera->orthographic = true;
    feature = std::make_shared<OverrideCameraRenderFeature>();
    feature->set_name("OverrideCameraRenderFeature");
    // The passes copy the layer mask when they are created, so the settings are filled in before
    // the pipeline is installed.
    feature->settings.filteringSettings.layerMask = 1u << 9;
    feature->settings.cameraSettings.cameraFieldOfView = 30.0f;
    feature->settings.cameraSettings.offset = {1.0f, 2.0f, 3.0f, 1.0f};
    pipeline = testing_support::InstallPipeline({{feature}});
    go->AddComponent<engine::CameraPipelineData>();
  }
  void TearDown() override {
    // Runs for every test while the pipeline is still installed, so a problem in the last frame
    // fails the test even if its own checks pass.
    EXPECT_EQ(testing_support::FrameProblems(), "");
    testing_support::UninstallPipeline();
    engine::Shader::ResetGlobals();
    EngineTest::TearDown();
  }

  // The draws of the last frame, with the renderer flag in effect at each.
  struct Draw {
    std::string camera;
    cmd::DrawRenderers draw;
    float perspectiveRenderer;
  };
  // Walks the recorded commands in order and keeps the latest value of the renderer flag, so each
  // draw is returned with the value it would see when executed. A draw counts as a pass draw if
  // its filtering and view equal the next entry of PassDraws; this relies on both lists having the
  // same order.
  static std::vector<Draw> Draws() {
    std::vector<Draw> out;
    float flag = 0.0f;
    const auto frame = engine::RenderPipeline::lastFrame();
    const auto passDraws = testing_support::PassDraws(frame);
    std::size_t next = 0;
    for (const engine::RecordedBuffer& buffer : frame) {
      for (const engine::Command& c : buffer.commands) {
        if (const auto* f = std::get_if<cmd::SetGlobalFloat>(&c)) {
          // Other global floats may be set in the same buffers, so the id decides whether the flag
          // changes.
          if (f->id == OverrideCameraRenderFeature::perspectiveRendererId) flag = f->value;
        } else if (const auto* d = std::get_if<cmd::DrawRenderers>(&c)) {
          // Only the passes' draws; the renderer's own stages draw too.
          if (next < passDraws.size() && passDraws[next].draw.filtering == d->filtering &&
              passDraws[next].draw.view == d->view) {
            out.push_back({buffer.camera->name(), *d, flag});
            ++next;
          }
        }
      }
    }
    return out;
  }

  engine::Camera* camera = nullptr;
  // Shared with the pipeline, so a change to the settings here reaches the feature that renders
  // the next frame.
  std::shared_ptr<OverrideCameraRenderFeature> feature;
  std::shared_ptr<engine::RenderPipelineAsset> pipeline;
};

TEST_F(OverrideCameraTest, FrameRecordsTheOverrideAroundEachDrawAndRestoresTheCamera) {
  engine::Engine::Tick(0.02f);
  const auto frame = engine::RenderPipeline::lastFrame();
  // Per pass: override, draw, restore.
  const auto tag = engine::Shader::PropertyToID("OverrideCameraRenderFeature");
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < frame.size(); ++i) {
    // Looking at the first command picks out the buffer that opens a pass. The restoring buffer
    // ends the sample and starts with a view-projection command, so it is not taken for a start.
    if (frame[i].nameId == tag && std::holds_alternative<cmd::BeginSample>(frame[i].commands.at(0))) starts.push_back(i);
  }
  ASSERT_EQ(starts.size(), 2u);
  const glm::mat4 p = Perspective(30.0f);
  const glm::mat4 v = SceneView();
  glm::mat4 offsetView = v;
  // The offset is added to the translation column, w included: (0, 0, -10, 1) + (1, 2, 3, 1) = (1,
  // 2, -7, 2).
  offsetView[3] = {1.0f, 2.0f, -7.0f, 2.0f};
  // The size is not set by the fixture, so 5 is the one a new camera starts with.
  const glm::mat4 own = Orthographic(5.0f);
  // This is the z row of the camera's own projection times its view without the offset. The view
  // turns z into -z - 10, so the factor becomes 2 / (far - near) and the constant (20 - (far +
  // near)) / (far - near), about -0.9806.
  const glm::vec4 lineZ{0.0f, 0.0f, 2.0f / (kFar - kNear), (20.0f - (kFar + kNear)) / (kFar - kNear)};

  for (int pass = 0; pass < 2; ++pass) {
    const engine::RecordedBuffer& before = frame[starts[pass]];
    const engine::RecordedBuffer& draw = frame[starts[pass] + 1];
    const engine::RecordedBuffer& after = frame[starts[pass] + 2];
    EXPECT_EQ(before.nameId, tag);
    // The exact count is asserted first because the commands below are read by position.
    ASSERT_EQ(before.commands.size(), 4u);
    EXPECT_EQ(std::get<cmd::BeginSample>(before.commands[0]).id, tag);
    const auto& override = std::get<cmd::SetViewProjection>(before.commands[1]);
    ExpectNear(override.view, offsetView);
    EXPECT_FLOAT_EQ(override.view[3][3], 2.0f);  // the offset's w reaches element [3][3]
    ExpectNear(override.projection, p);
    const auto& line = std::get<cmd::SetGlobalVector>(before.commands[2]);
    EXPECT_EQ(line.id, OverrideCameraRenderFeature::perspectiveLineZId);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(line.value[i], lineZ[i], 1e-6f);
    const auto& on = std::get<cmd::SetGlobalFloat>(before.commands[3]);
    EXPECT_EQ(on.id, OverrideCameraRenderFeature::perspectiveRendererId);
    EXPECT_EQ(on.value, 1.0f);

    const auto& d = std::get<cmd::DrawRenderers>(draw.commands.at(0));
    ExpectNear(d.view, offsetView);
    EXPECT_EQ(d.filtering.layerMask, 1u << 9);
    // The opaque pass comes first and the transparent one second, each with the matching queue
    // range and sorting.
    EXPECT_EQ(d.filtering.renderQueueRange,
              pass == 0 ? engine::RenderQueueRange::opaque() : engine::RenderQueueRange::transparent());
    EXPECT_EQ(d.drawing.sorting,
              pass == 0 ? engine::SortingCriteria::CommonOpaque : engine::SortingCriteria::CommonTransparent);
    EXPECT_EQ(d.drawing.shaderTags, (engine::ShaderTagList{"SRPDefaultUnlit", "UniversalForward",
                                                            "UniversalForwardOnly", "LightweightForward",
                                                            "ForwardBase"}));
    // This frame's renderers were culled before any pass ran.
    ExpectNear(d.cullingMatrix, own * v);

    ASSERT_EQ(after.commands.size(), 3u);
    const auto& restore = std::get<cmd::SetViewProjection>(after.commands[0]);
    // The camera gets back its own view and projection, without the offset, so that later draws
    // are not affected by the pass.
    ExpectNear(restore.view, v);
    ExpectNear(restore.projection, own);
    EXPECT_EQ(std::get<cmd::SetGlobalFloat>(after.commands[1]).value, 0.0f);
    EXPECT_EQ(std::get<cmd::EndSample>(after.commands[2]).id, tag);
  }
  // Once the frame is over the global flag is off again, and renderers drawn outside the passes do
  // not see it set.
  EXPECT_EQ(engine::Shader::GetGlobalFloat(OverrideCameraRenderFeature::perspectiveRendererId), 0.0f);

  // The culling matrix is left on the perspective frustum (without the
  // offset), and the next frame culls with it.
  ExpectNear(camera->cullingMatrix(), p * v);
  engine::Engine::Tick(0.02f);
  ExpectNear(Draws().at(0).draw.cullingMatrix, p * v);
}

TEST_F(OverrideCameraTest, RendererFlagIsOnOnlyAroundTheOverrideDraws) {
  engine::Engine::Tick(0.02f);
  const std::vector<Draw> draws = Draws();
  ASSERT_EQ(draws.size(), 2u);
  for (const Draw& d : draws) EXPECT_EQ(d.perspectiveRenderer, 1.0f);
  // The line vector, unlike the flag, is not reset by the restoring buffer, so it can still be
  // read after the frame.
  EXPECT_NEAR(engine::Shader::GetGlobalVector(OverrideCameraRenderFeature::perspectiveLineZId).w,
              (20.0f - (kFar + kNear)) / (kFar - kNear), 1e-6f);
}

TEST_F(OverrideCameraTest, EventsFollowTheSettingsAtTheNextCreation) {
  struct Case {
    engine::RenderPassEvent event;
    int32_t offset;
    int32_t opaque;
    int32_t transparent;
  };
  // The offset is subtracted from the event for the transparent pass: 500 - 1 = 499, 550 - 1 = 549
  // and 400 - (-2) = 402. The opaque pass stays at 300 in all three cases.
  for (const Case& c : {Case{engine::AfterRenderingTransparents, 1, 300, 499},
                        Case{engine::BeforeRenderingPostProcessing, 1, 300, 549},
                        Case{engine::AfterRenderingSkybox, -2, 300, 402}}) {
    // A feature of its own, outside the pipeline, so Create runs just when the test calls it.
    OverrideCameraRenderFeature f;
    f.Create();
    f.settings._event = c.event;
    f.settings.eventOffset = c.offset;
    // The passes were made from the default settings, 500 - 1, and changing the settings
    // afterwards does not move them.
    EXPECT_EQ(f.overrideCameraRenderTransparentPass->renderPassEvent, 499);  // copied at creation
    f.Create();
    EXPECT_EQ(f.overrideCameraRenderOpaquePass->renderPassEvent, c.opaque);
    EXPECT_EQ(f.overrideCameraRenderTransparentPass->renderPassEvent, c.transparent);
  }
}

TEST_F(OverrideCameraTest, CameraSettingsReachThePassesAtOnceTheLayerMaskAtTheNextCreation) {
  engine::Engine::Tick(0.02f);
  feature->settings.cameraSettings.cameraFieldOfView = 60.0f;
  // A zero offset leaves the camera's plain view, which is what the second draw is compared with.
  feature->settings.cameraSettings.offset = {};
  feature->settings.filteringSettings.layerMask = 1u << 4;
  engine::Engine::Tick(0.02f);
  std::vector<Draw> draws = Draws();
  ASSERT_EQ(draws.size(), 2u);
  ExpectNear(draws[0].draw.projection, Perspective(60.0f));
  ExpectNear(draws[1].draw.view, SceneView());
  // The mask is still the one copied when the passes were made, although the other two changes
  // already show in this frame.
  EXPECT_EQ(draws[1].draw.filtering.layerMask, 1u << 9);

  feature->Create();
  engine::Engine::Tick(0.02f);
  draws = Draws();
  // Still two draws: Create replaces the passes and does not add another pair.
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[0].draw.filtering.layerMask, 1u << 4);
}

TEST_F(OverrideCameraTest, BothPassesRunForOverlayCamerasOfTheRenderer) {
  engine::SceneObject* go = Make("UICamera");
  auto* overlay = go->AddComponent<engine::Camera>();
  auto* data = go->AddComponent<engine::CameraPipelineData>();
  data->renderType = engine::CameraRenderType::Overlay;
  // The overlay camera is drawn as part of the base camera's stack, so it has to be entered there
  // as well as marked as Overlay.
  camera->GetComponent<engine::CameraPipelineData>()->cameraStack.push_back(overlay);
  engine::Engine::Tick(0.02f);
  std::vector<std::string> cameras;
  for (const Draw& d : Draws()) cameras.push_back(d.camera);
  // Both passes finish for the base camera before the overlay camera's turn comes.
  EXPECT_EQ(cameras, (std::vector<std::string>{"FishCamera", "FishCamera", "UICamera", "UICamera"}));
  // The pass sets each camera its own override frustum.
  ExpectNear(overlay->cullingMatrix(), Perspective(30.0f) * overlay->worldToCameraMatrix());

  // An inactive feature adds no passes for either camera, though the frame itself is still
  // rendered.
  feature->isActive = false;
  engine::Engine::Tick(0.02f);
  EXPECT_TRUE(Draws().empty());
}

}  // namespace
