#include "platform/render/render_pipeline.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "platform/object/scene_object.h"
#include "platform/render/camera.h"
#include "platform/render/camera_pipeline_data.h"
#include "platform/render/render_feature.h"
#include "platform/render/render_pipeline_asset.h"
#include "platform/render/shader.h"

namespace engine {
namespace {

struct State {
  RenderContext context;
  // Base cameras of this frame with their enable order, reused every frame.
  std::vector<std::pair<Handle<Camera>, std::size_t>> bases;
  // Shared, so a callback removed while it runs lives to its end.
  std::vector<std::pair<int, std::shared_ptr<RenderPipeline::CameraCallback>>> callbacks;
  int nextCallbackId = 0;
  RenderPipeline::VolumeUpdate volumeUpdate;
  Handle<RenderPipelineAsset> lastAsset;
};

State& TheState() {
  static State state;
  return state;
}

const int32_t kSetupCameraName = Shader::PropertyToID("SetupCamera");
const int32_t kFinalBlitName = Shader::PropertyToID("FinalBlit");

CameraRenderType RenderTypeOf(const CameraPipelineData* data) {
  return data ? data->renderType : CameraRenderType::Base;
}

void BeginCameraRendering(State& state, Camera& camera) {
  // By index: a callback may add or remove callbacks.
  for (std::size_t i = 0; i < state.callbacks.size(); ++i) {
    const std::shared_ptr<RenderPipeline::CameraCallback> callback = state.callbacks[i].second;
    if (*callback) (*callback)(state.context, camera);
  }
}

// Draws one camera; answers the renderer that drew it (null: none).
Renderer* RenderCamera(State& state, Camera& camera, CameraRenderType renderType, RenderPipelineAsset* asset) {
  RenderContext& context = state.context;
  // A callback may end the camera, even at once.
  const Handle<Camera> alive(&camera);
  BeginCameraRendering(state, camera);
  if (!alive || !camera.isActiveAndEnabled()) return nullptr;
  context.BeginCamera(camera);
  const auto* pipelineData = camera.sceneObject()->GetComponent<CameraPipelineData>();
  if (state.volumeUpdate) state.volumeUpdate(camera, pipelineData ? pipelineData->volumeLayerMask : 1u);

  RenderingData data;
  data.camera = &camera;
  data.renderType = renderType;
  // Culling happens once, before any pass runs: a pass that changes the
  // culling matrix affects the next frame's draws.
  data.cullingMatrix = camera.cullingMatrix();
  data.cameraTargetDescriptor.width = camera.pixelWidth();
  data.cameraTargetDescriptor.height = camera.pixelHeight();
  data.cameraTargetDescriptor.depthBufferBits = 24;

  CommandBuffer* setup = CommandBufferPool::Get(Shader::IdToName(kSetupCameraName));
  setup->SetViewProjectionMatrices(camera.worldToCameraMatrix(), DeviceProjectionForScreen(camera.projectionMatrix()));
  context.ExecuteCommandBuffer(*setup);
  CommandBufferPool::Release(setup);

  Renderer* renderer = asset ? asset->GetRenderer(pipelineData ? pipelineData->rendererIndex : -1) : nullptr;
  if (!renderer) return nullptr;
  if (!renderer->built()) renderer->CreateFeatures();
  renderer->m_UsePost = asset->m_UsePost;
  data.renderer = renderer;
  data.postProcessingEnabled = renderer->m_UsePost && pipelineData && pipelineData->renderPostProcessing;
  if (renderType == CameraRenderType::Base) renderer->ResetColorBuffers();
  renderer->SetupPasses(data);
  renderer->Execute(context, data);
  return renderer;
}

void FinalBlit(RenderContext& context, const Renderer& renderer) {
  CommandBuffer* blit = CommandBufferPool::Get(Shader::IdToName(kFinalBlitName));
  blit->Blit(renderer.cameraColorTarget(), RenderTargetIdentifier::CameraTarget());
  context.ExecuteCommandBuffer(*blit);
  CommandBufferPool::Release(blit);
}

}  // namespace

void RenderPipeline::RenderFrame() {
  State& state = TheState();
  state.context.BeginFrame();
  RenderPipelineAsset* asset = GraphicsSettings::currentRenderPipeline();
  if (asset != state.lastAsset.Get()) {
    // A switch from another asset: its renderers are built anew, as a new pipeline does.
    if (asset && state.lastAsset) asset->DropRenderers();
    state.lastAsset = asset;
  }
  state.bases.clear();
  const auto& cameras = Camera::allCameras();
  for (std::size_t i = 0; i < cameras.size(); ++i) {
    Camera* camera = cameras[i].Get();
    if (!camera) continue;
    if (RenderTypeOf(camera->sceneObject()->GetComponent<CameraPipelineData>()) == CameraRenderType::Base) {
      state.bases.emplace_back(Handle<Camera>(camera), i);
    }
  }
  std::sort(state.bases.begin(), state.bases.end(), [](const auto& a, const auto& b) {
    return a.first->depth != b.first->depth ? a.first->depth < b.first->depth : a.second < b.second;
  });
  for (const auto& [handle, order] : state.bases) {
    // A callback of an earlier camera may have ended this one.
    Camera* base = handle.Get();
    if (!base || !base->isActiveAndEnabled()) continue;
    Renderer* last = RenderCamera(state, *base, CameraRenderType::Base, asset);
    Renderer* baseRenderer = last;
    const Handle<CameraPipelineData> data =
        handle ? handle->sceneObject()->GetComponent<CameraPipelineData>() : nullptr;
    // The stack may name cameras that are gone, disabled or no longer overlays;
    // a camera's callback may even end the base camera's data.
    for (std::size_t i = 0; data && i < data->cameraStack.size(); ++i) {
      Camera* camera = data->cameraStack[i].Get();
      if (!camera || !camera->isActiveAndEnabled()) continue;
      if (RenderTypeOf(camera->sceneObject()->GetComponent<CameraPipelineData>()) != CameraRenderType::Overlay) continue;
      if (Renderer* r = RenderCamera(state, *camera, CameraRenderType::Overlay, asset)) last = r;
    }
    if (baseRenderer) FinalBlit(state.context, *last);
  }
}

std::span<const RecordedBuffer> RenderPipeline::lastFrame() { return TheState().context.recorded(); }

int RenderPipeline::AddBeginCameraRendering(CameraCallback callback) {
  State& state = TheState();
  state.callbacks.emplace_back(++state.nextCallbackId, std::make_shared<CameraCallback>(std::move(callback)));
  return state.nextCallbackId;
}

void RenderPipeline::RemoveBeginCameraRendering(int id) {
  std::erase_if(TheState().callbacks, [id](const auto& c) { return c.first == id; });
}

void RenderPipeline::SetVolumeUpdate(VolumeUpdate update) { TheState().volumeUpdate = std::move(update); }

}  // namespace engine
