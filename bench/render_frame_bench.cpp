// One frame of the recording pipeline: a base camera with three overlay
// cameras, all sharing a renderer of six override-camera features (twelve
// passes per camera), against a plain loop that computes the same matrices
// and writes the same number of commands into a reserved vector. Each case
// reports allocations per frame, which must be 0 once warm.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include <glm/gtc/matrix_access.hpp>

#include "platform/engine/engine.h"
#include "platform/object/scene_object.h"
#include "platform/render/camera.h"
#include "platform/render/camera_pipeline_data.h"
#include "platform/render/command_buffer.h"
#include "platform/render/override_camera_render_feature.h"
#include "platform/render/render_pipeline.h"
#include "platform/render/render_pipeline_asset.h"
#include "platform/render/renderer_data.h"
#include "platform/ui/screen.h"
#include "allocation_measure.h"
#include "ratio_reporter.h"

namespace {

// Measures recording a frame through the render pipeline and through a hand-written loop over an
// identically built scene. BuildScene resets the engine, installs a pipeline asset and returns the
// cameras; the pipeline case ignores that list and lets RenderFrame do the work, while the plain
// case walks it and fills its own command vector. Engine state is global, so each benchmark builds
// its scene on entry and resets the engine on exit. The plain loop repeats the field-of-view rule
// of BuildScene, and the two have to change together.
constexpr int kCameras = 4;
constexpr int kFeatures = 6;

std::vector<engine::Camera*> BuildScene() {
  engine::Engine::Reset();
  engine::Screen::SetResolution(1280, 720);
  auto rendererData = std::make_shared<engine::RendererData>();
  for (int i = 0; i < kFeatures; ++i) {
    auto feature = std::make_shared<OverrideCameraRenderFeature>();
    // Gives each feature a layer bit of its own, from bit 8 (0x100) for the first to bit 13
    // (0x2000) for the sixth.
    feature->settings.filteringSettings.layerMask = 1u << (8 + i);
    feature->settings.cameraSettings.cameraFieldOfView = 20.0f + static_cast<float>(i);
    rendererData->rendererFeatures.push_back(feature);
  }
  // Kept for the process: the installed slot does not own the asset.
  static std::shared_ptr<engine::RenderPipelineAsset> pipeline;
  // A repeated call replaces the asset of the previous one, so the new pointer has to be installed
  // below before a frame is rendered.
  pipeline = std::make_shared<engine::RenderPipelineAsset>();
  pipeline->m_RendererDataList.push_back(rendererData);
  engine::GraphicsSettings::set_renderPipelineAsset(pipeline.get());
  std::vector<engine::Camera*> cameras;
  engine::CameraPipelineData* base = nullptr;
  for (int i = 0; i < kCameras; ++i) {
    engine::SceneObject* go = engine::SceneObject::Create("camera");
    go->transform()->set_position({0.0f, 0.0f, -10.0f - static_cast<float>(i)});
    auto* camera = go->AddComponent<engine::Camera>();
    camera->orthographic = i == 0;
    auto* data = go->AddComponent<engine::CameraPipelineData>();
    // The base camera has to come first, because the later rounds push themselves onto its stack
    // through the pointer set here.
    if (i == 0) {
      base = data;
    } else {
      data->renderType = engine::CameraRenderType::Overlay;
      base->cameraStack.push_back(camera);
    }
    cameras.push_back(camera);
  }
  return cameras;
}

void BM_RenderFrame(benchmark::State& state) {
  BuildScene();
  engine::Engine::Tick(0.016f);  // features are created in the first frame
  nox_bench::MeasureAllocations(state, [] { engine::RenderPipeline::RenderFrame(); }, 2);
  benchmark::DoNotOptimize(engine::RenderPipeline::lastFrame().size());
  // Items are passes: 4 cameras * 6 features * 2 = 48 per frame, the same count as in the plain
  // form.
  state.SetItemsProcessed(state.iterations() * kCameras * kFeatures * 2);
  engine::Engine::Reset();
}
BENCHMARK(BM_RenderFrame);

void BM_RenderFrame_plain(benchmark::State& state) {
  const std::vector<engine::Camera*> cameras = BuildScene();
  std::vector<engine::Command> commands;
  const auto frame = [&] {
    // Clearing keeps the vector's capacity, so only the early frames allocate. Each frame writes 4
    // * (1 + 12 * 8) = 388 commands.
    commands.clear();
    for (engine::Camera* camera : cameras) {
      const glm::mat4 view = camera->worldToCameraMatrix();
      const glm::mat4 own = camera->projectionMatrix();
      commands.push_back(engine::command::SetViewProjection{view, own});
      for (int pass = 0; pass < kFeatures * 2; ++pass) {
        // Integer division gives both passes of a feature the same angle: passes 0 and 1 use 20,
        // passes 2 and 3 use 21, up to 25 for passes 10 and 11, matching the features in
        // BuildScene.
        const glm::mat4 projection = camera->PerspectiveProjection(20.0f + static_cast<float>(pass / 2));
        camera->set_cullingMatrix(projection * view);
        commands.push_back(engine::command::BeginSample{0});
        commands.push_back(engine::command::SetViewProjection{view, projection});
        // Takes the third row of the camera's own view-projection, not of the overridden one.
        commands.push_back(engine::command::SetGlobalVector{1, glm::row(own * view, 2)});
        commands.push_back(engine::command::SetGlobalFloat{2, 1.0f});
        commands.push_back(engine::command::DrawRenderers{{}, {}, view, projection, projection * view});
        // Puts the camera's own projection back and then clears the value set to 1 above, so the
        // override covers this pass's draw alone.
        commands.push_back(engine::command::SetViewProjection{view, own});
        commands.push_back(engine::command::SetGlobalFloat{2, 0.0f});
        commands.push_back(engine::command::EndSample{0});
      }
    }
  };
  nox_bench::MeasureAllocations(state, frame, 2);
  benchmark::DoNotOptimize(commands.data());
  state.SetItemsProcessed(state.iterations() * kCameras * kFeatures * 2);
  engine::Engine::Reset();
}
BENCHMARK(BM_RenderFrame_plain);

}  // namespace

int main(int argc, char** argv) {
  // Both names must match the registered benchmarks exactly, or the ratio is left out.
  return nox_bench::RunWithRatios(argc, argv, {{"BM_RenderFrame", "BM_RenderFrame_plain"}});
}
