#include "platform/render/render_pipeline.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/object/scene_object.h"
#include "platform/render/camera.h"
#include "platform/render/render_feature.h"
#include "platform/render/shader.h"

namespace engine {
namespace {

struct State {
  RenderContext context;
  // Base cameras of this frame with their enable order, reused every frame.
  std::vector<std::pair<Camera*, std::size_t>> bases;
};

State& TheState() {
  static State state;
  return state;
}

const int32_t kSetupCameraName = Shader::PropertyToID("SetupCamera");

CameraRenderType RenderTypeOf(const CameraPipelineData* data) {
  return data ? data->renderType : CameraRenderType::Base;
}

void RenderCamera(RenderContext& context, Camera& camera, CameraRenderType renderType) {
  context.BeginCamera(camera);
  RenderingData data;
  data.camera = &camera;
  data.renderType = renderType;
  // Culling happens once, before any pass runs: a pass that changes the
  // culling matrix affects the next frame's draws.
  data.cullingMatrix = camera.cullingMatrix();

  CommandBuffer* setup = CommandBufferPool::Get(Shader::IdToName(kSetupCameraName));
  setup->SetViewProjectionMatrices(camera.worldToCameraMatrix(), DeviceProjectionForScreen(camera.projectionMatrix()));
  context.ExecuteCommandBuffer(*setup);
  CommandBufferPool::Release(setup);

  const auto* pipelineData = camera.sceneObject()->GetComponent<CameraPipelineData>();
  Renderer* renderer = pipelineData ? pipelineData->renderer.get() : nullptr;
  if (!renderer) return;
  if (!renderer->built()) renderer->CreateFeatures();
  renderer->SetupPasses(data);
  for (RenderPass* pass : renderer->activePasses()) pass->Execute(context, data);
}

}  // namespace

void RenderPipeline::RenderFrame() {
  State& state = TheState();
  state.context.BeginFrame();
  state.bases.clear();
  const auto& cameras = Camera::allCameras();
  for (std::size_t i = 0; i < cameras.size(); ++i) {
    Camera* camera = cameras[i].Get();
    if (!camera) continue;
    if (RenderTypeOf(camera->sceneObject()->GetComponent<CameraPipelineData>()) == CameraRenderType::Base) {
      state.bases.emplace_back(camera, i);
    }
  }
  std::sort(state.bases.begin(), state.bases.end(), [](const auto& a, const auto& b) {
    return a.first->depth != b.first->depth ? a.first->depth < b.first->depth : a.second < b.second;
  });
  for (const auto& [base, order] : state.bases) {
    RenderCamera(state.context, *base, CameraRenderType::Base);
    const auto* data = base->sceneObject()->GetComponent<CameraPipelineData>();
    if (!data) continue;
    // The stack may name cameras that are gone, disabled or no longer overlays.
    for (const Handle<Camera>& overlay : data->cameraStack) {
      Camera* camera = overlay.Get();
      if (!camera || !camera->isActiveAndEnabled()) continue;
      if (RenderTypeOf(camera->sceneObject()->GetComponent<CameraPipelineData>()) != CameraRenderType::Overlay) continue;
      RenderCamera(state.context, *camera, CameraRenderType::Overlay);
    }
  }
}

std::span<const RecordedBuffer> RenderPipeline::lastFrame() { return TheState().context.recorded(); }

}  // namespace engine
