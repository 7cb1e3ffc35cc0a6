/*
 * Puts a PipelineCameraControl on a camera, runs whole engine frames and checks what it writes
 * into the renderer's override-camera features and what the frame then draws. The fixture installs
 * a pipeline with one empty renderer. A test pushes its features there first and then calls
 * Control(), because the control looks the features up by name when it starts. After that, values
 * set on the control reach the steered feature at the next Tick. The control's own screen
 * projection is tested with no feature at all.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine/engine.h"
#include "platform/object/layer_mask.h"
#include "platform/render/camera.h"
#include "platform/render/override_camera_render_feature.h"
#include "platform/render/render_pipeline.h"
#include "platform/ui/screen.h"
#include "rendering/camera/pipeline_camera_control.h"
#include "platform/render/camera_pipeline_data.h"
#include "support/engine_fixture.h"
#include "support/render_fixture.h"

namespace {

constexpr int kBoss = 9;
constexpr int kSpecialA = 12;

class PipelineCameraControlTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Screen::SetResolution(1280, 720);
    // Layer names are static state shared by the whole test program, so TearDown clears both
    // again. The masks expected by the mode test are built from these two indices.
    engine::LayerMask::SetLayerName(kBoss, "Boss");
    engine::LayerMask::SetLayerName(kSpecialA, "SpecialA");
    go = Make("FishCamera");
    go->transform()->set_position({0.0f, 0.0f, -10.0f});
    camera = go->AddComponent<engine::Camera>();
    camera->orthographic = true;
    pipeline = testing_support::InstallPipeline({{}});
    renderer = pipeline->GetRenderer(0);
    go->AddComponent<engine::CameraPipelineData>();
  }
  void TearDown() override {
    // Asked before the pipeline is uninstalled, so each test here also fails if the validator has
    // something to say about its frames.
    EXPECT_EQ(testing_support::FrameProblems(), "");
    testing_support::UninstallPipeline();
    engine::LayerMask::SetLayerName(kBoss, "");
    engine::LayerMask::SetLayerName(kSpecialA, "");
    EngineTest::TearDown();
  }

  // Features are appended, so the order of the calls is their order in the renderer; the test with
  // two equal names depends on that.
  std::shared_ptr<OverrideCameraRenderFeature> AddFeature(const std::string& name, float fov = 60.0f,
                                                          glm::vec4 offset = {}) {
    auto f = std::make_shared<OverrideCameraRenderFeature>();
    f->set_name(name);
    f->settings.cameraSettings.cameraFieldOfView = fov;
    f->settings.cameraSettings.offset = offset;
    renderer->features.push_back(f);
    return f;
  }

  // Adds the control and runs the frame in which it starts.
  PipelineCameraControl* Control() {
    auto* control = go->AddComponent<PipelineCameraControl>();
    engine::Engine::Tick(0.02f);
    return control;
  }

  engine::SceneObject* go = nullptr;
  engine::Camera* camera = nullptr;
  std::shared_ptr<engine::RenderPipelineAsset> pipeline;
  // A raw pointer taken from the pipeline held in the shared pointer above, so it is not to be
  // used after TearDown.
  engine::Renderer* renderer = nullptr;
};

TEST_F(PipelineCameraControlTest, CopiesFieldOfViewAndOffsetEveryFrameAndResetsWhenDisabled) {
  // A feature of the plain base type comes first, so the search has to pass over an entry that is
  // no override feature.
  renderer->features.push_back(std::make_shared<engine::RenderFeature>());
  auto first = AddFeature("OverrideCameraRenderFeature", 60.0f, {7.0f, 7.0f, 7.0f, 0.5f});
  auto second = AddFeature("OverrideCameraRenderFeature1", 45.0f);
  auto* control = Control();
  // The frame of Start copies already: the control's defaults replace the asset's.
  EXPECT_EQ(first->settings.cameraSettings.cameraFieldOfView, 15.0f);
  EXPECT_EQ(first->settings.cameraSettings.offset, glm::vec4(0.0f, 0.0f, 0.0f, 0.5f));

  control->fov = 25.0f;
  control->x = 1.0f;
  control->y = -2.0f;
  control->z = 3.0f;
  engine::Engine::Tick(0.02f);
  EXPECT_EQ(first->settings.cameraSettings.cameraFieldOfView, 25.0f);
  // w stays as read when the features were found.
  EXPECT_EQ(first->settings.cameraSettings.offset, glm::vec4(1.0f, -2.0f, 3.0f, 0.5f));
  EXPECT_EQ(second->settings.cameraSettings.cameraFieldOfView, 45.0f);
  // The same frame draws with what the control wrote.
  const auto draws = testing_support::PassDraws(engine::RenderPipeline::lastFrame());
  ASSERT_FALSE(draws.empty());
  // The camera stands at z = -10, so its view matrix has the translation column (0, 0, -10, 1).
  // Adding the offset (1, -2, 3, 0.5) gives (1, -2, -7, 1.5), w included.
  EXPECT_EQ(draws[0].draw.view[3], glm::vec4(1.0f, -2.0f, -7.0f, 1.5f));

  // Disabling writes a fixed 15, not the control's current 25, and clears the whole offset,
  // including the w that the per-frame copy leaves alone. The Tick below shows that a disabled
  // control does not write its 25 back.
  control->set_enabled(false);
  EXPECT_EQ(first->settings.cameraSettings.cameraFieldOfView, 15.0f);
  EXPECT_EQ(first->settings.cameraSettings.offset, glm::vec4(0.0f));
  engine::Engine::Tick(0.02f);
  EXPECT_EQ(first->settings.cameraSettings.cameraFieldOfView, 15.0f);
}

TEST_F(PipelineCameraControlTest, TheLaterFeatureOfTheSameNameIsSteered) {
  auto earlier = AddFeature("OverrideCameraRenderFeature", 60.0f);
  auto later = AddFeature("OverrideCameraRenderFeature", 50.0f);
  AddFeature("overridecamerarenderfeature", 40.0f);  // names match exactly
  Control()->fov = 33.0f;
  engine::Engine::Tick(0.02f);
  EXPECT_EQ(earlier->settings.cameraSettings.cameraFieldOfView, 60.0f);
  EXPECT_EQ(later->settings.cameraSettings.cameraFieldOfView, 33.0f);
}

TEST_F(PipelineCameraControlTest, SwitchRenderFeatureModes) {
  auto first = AddFeature("OverrideCameraRenderFeature");
  auto second = AddFeature("OverrideCameraRenderFeature1");
  first->settings.filteringSettings.layerMask = 1u << 3;
  second->isActive = false;
  auto* control = Control();

  struct Case {
    int32_t type;
    bool secondActive;
    uint32_t mask;
  };
  // The cases run in order on one control and state carries over. Types 2 and -1 come first, so
  // that any write of theirs would show against the starting mask. Type 0 follows 1 to prove that
  // the second feature is switched off again, and 7 must leave the result of 0 standing.
  for (const Case& c : {Case{2, false, 1u << 3}, Case{-1, false, 1u << 3}, Case{1, true, 1u << kBoss},
                        Case{0, false, (1u << kBoss) | (1u << kSpecialA)}, Case{7, false, (1u << kBoss) | (1u << kSpecialA)}}) {
    control->SwitchRenderFeature(c.type);
    EXPECT_EQ(second->isActive, c.secondActive) << c.type;
    EXPECT_EQ(first->settings.filteringSettings.layerMask, c.mask) << c.type;
  }

  // The second feature draws in the same frame; the first keeps its old
  // layers until it is created again.
  control->SwitchRenderFeature(1);
  engine::Engine::Tick(0.02f);
  int secondDraws = 0;
  for (const auto& d : testing_support::PassDraws(engine::RenderPipeline::lastFrame())) {
    // The second feature's mask was never set, so a zero mask marks its draws. The count of two is
    // its opaque and its transparent pass.
    if (d.draw.filtering.layerMask == 0) ++secondDraws;
    else EXPECT_EQ(d.draw.filtering.layerMask, 1u << 3);
  }
  EXPECT_EQ(secondDraws, 2);
}

// Goes through start, mode switch, per-frame copy and disabling with no matching name; the one
// feature present must keep the values AddFeature gave it.
TEST_F(PipelineCameraControlTest, InertWithoutTheNamedFeatures) {
  auto other = AddFeature("SomethingElse", 60.0f, {1.0f, 1.0f, 1.0f, 1.0f});
  auto* control = Control();
  control->fov = 20.0f;
  control->SwitchRenderFeature(1);
  engine::Engine::Tick(0.02f);
  control->set_enabled(false);
  EXPECT_EQ(other->settings.cameraSettings.cameraFieldOfView, 60.0f);
  EXPECT_EQ(other->settings.cameraSettings.offset, glm::vec4(1.0f));
  EXPECT_EQ(other->settings.filteringSettings.layerMask, 0u);
  EXPECT_EQ(other->isActive, true);
}

TEST_F(PipelineCameraControlTest, WorldToScreenPointUsesTheControlsOwnValues) {
  // Added directly, not through Control(), so that the first call happens before any frame has
  // started the control.
  auto* control = go->AddComponent<PipelineCameraControl>();
  EXPECT_EQ(control->WorldToScreenPoint(0.0f, 0.0f, 0.0f), glm::vec2(0.0f));  // before Start
  engine::Engine::Tick(0.02f);  // no feature: still answers

  // These points lie on the camera's axis, so they land on the centre of the 1280 by 720 screen
  // whatever their depth.
  for (float distance : {0.5f, 10.0f, 500.0f}) {
    const glm::vec2 centre = control->WorldToScreenPoint(0.0f, 0.0f, -10.0f + distance);
    EXPECT_NEAR(centre.x, 640.0f, 1e-3f) << distance;
    EXPECT_NEAR(centre.y, 360.0f, 1e-3f) << distance;
  }
  // fov 15: a point 1 unit up at 10 units sits (1 / 10) / tan(7.5 deg) of
  // the half height above the centre; x = 1 moves the view right by 1.
  control->x = 1.0f;
  const glm::vec2 p = control->WorldToScreenPoint(0.0f, 1.0f, 0.0f);
  // k is about 0.7596, which puts the point 273.4 pixels above and 273.4 pixels right of the
  // centre, near (913.4, 633.4). The two distances agree because dividing by the aspect ratio
  // cancels the wider half width.
  const float k = 0.1f / std::tan(7.5f * 3.14159265f / 180.0f);
  EXPECT_NEAR(p.y, 360.0f + k * 360.0f, 1e-2f);
  EXPECT_NEAR(p.x, 640.0f + k / (1280.0f / 720.0f) * 640.0f, 1e-2f);

  // With its camera gone the control answers zero, the same as before Start.
  engine::Object::DestroyImmediate(camera);
  EXPECT_EQ(control->WorldToScreenPoint(0.0f, 0.0f, 0.0f), glm::vec2(0.0f));
}

}  // namespace
