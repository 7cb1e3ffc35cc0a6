/*
 * Gathers the passes of one camera, orders them and runs them. CreateFeatures comes first, then
 * SetupPasses and Execute for each camera. The pass list holds raw pointers: features own their
 * passes and the renderer its stages, so none of them may be destroyed between SetupPasses and
 * Execute.
 */
#include "platform/render/render_feature.h"

#include "platform/render/render_context.h"
#include "platform/render/renderer_data.h"
#include "platform/render/shader.h"

namespace engine {

// One of the renderer's own stages: its marker and, for the object stages,
// the draw of the camera's visible renderers in that queue range.
class Renderer::StagePass final : public RenderPass {
 public:
  StagePass(RenderPassEvent event, PipelineStage stage, const char* name, const Renderer& renderer)
      : RenderPass(event), stage_(stage), name_(name), renderer_(renderer) {}

  void Execute(RenderContext& context, const RenderingData& renderingData) override {
    CommandBuffer* cmd = CommandBufferPool::Get(name_);
    cmd->MarkStage(stage_);
    context.ExecuteCommandBuffer(*cmd);
    CommandBufferPool::Release(cmd);
    // The skybox and post-processing stages end here: their marker is all they record.
    if (stage_ != PipelineStage::Opaque && stage_ != PipelineStage::Transparent) return;
    const bool opaque = stage_ == PipelineStage::Opaque;
    DrawingSettings drawing;
    drawing.shaderTags = tags_;
    drawing.sorting = opaque ? renderingData.defaultOpaqueSorting : SortingCriteria::CommonTransparent;
    FilteringSettings filtering;
    filtering.renderQueueRange = opaque ? RenderQueueRange::opaque() : RenderQueueRange::transparent();
    filtering.layerMask = opaque ? renderer_.opaqueLayerMask : renderer_.transparentLayerMask;
    context.DrawRenderers(renderingData, drawing, filtering);
  }

 private:
  PipelineStage stage_;
  // Not copied, so the text must outlive the stage; the constructor below passes string literals.
  const char* name_;
  ShaderTagList tags_{"SRPDefaultUnlit", "UniversalForward", "UniversalForwardOnly"};
  // The layer masks are read through this at each Execute, so a changed mask counts from the next
  // draw.
  const Renderer& renderer_;
};

namespace {
const int32_t kSetupName = Shader::PropertyToID("RenderPassSetup");
const int32_t kConfigureName = Shader::PropertyToID("RenderPassConfigure");
const int32_t kCleanupName = Shader::PropertyToID("RenderPassCleanup");

// A pass that recorded nothing leaves no empty entry in the frame's record. Clearing lets the
// caller go on with the same buffer without repeating commands.
void ExecuteIfAny(RenderContext& context, CommandBuffer& cmd) {
  if (!cmd.commands().empty()) context.ExecuteCommandBuffer(cmd);
  cmd.Clear();
}
}  // namespace

Renderer::Renderer() {
  stages_[0] = std::make_unique<StagePass>(BeforeRenderingOpaques, PipelineStage::Opaque, "DrawOpaqueObjects", *this);
  stages_[1] = std::make_unique<StagePass>(BeforeRenderingSkybox, PipelineStage::Skybox, "DrawSkybox", *this);
  stages_[2] = std::make_unique<StagePass>(BeforeRenderingTransparents, PipelineStage::Transparent,
                                           "DrawTransparentObjects", *this);
  stages_[3] = std::make_unique<StagePass>(BeforeRenderingPostProcessing, PipelineStage::PostProcessing,
                                           "PostProcessing", *this);
}

// Null data leaves a renderer without features and with full layer masks. The features are shared
// with the asset, not cloned, so renderers of one asset use the same instances and passes.
Renderer::Renderer(const std::shared_ptr<RendererData>& data) : Renderer() {
  if (!data) return;
  features = data->rendererFeatures;
  opaqueLayerMask = data->opaqueLayerMask;
  transparentLayerMask = data->transparentLayerMask;
}

// Defined here because deleting the stages needs the complete StagePass.
Renderer::~Renderer() = default;

// Inactive features are created too, so they have their passes ready when switched on later.
void Renderer::CreateFeatures() {
  built_ = true;
  for (const auto& feature : features) {
    if (feature) feature->Create();
  }
}

void Renderer::EnqueuePass(RenderPass* pass) {
  if (pass) passes_.push_back(pass);
}

void Renderer::SetupPasses(const RenderingData& renderingData) {
  passes_.clear();
  for (const auto& feature : features) {
    if (feature && feature->isActive) feature->AddRenderPasses(*this, renderingData);
  }
  // The stages are enqueued after the features, which is what puts a feature's pass first when the
  // events are equal.
  EnqueuePass(stages_[0].get());
  if (renderingData.renderType == CameraRenderType::Base) EnqueuePass(stages_[1].get());
  EnqueuePass(stages_[2].get());
  if (renderingData.postProcessingEnabled) EnqueuePass(stages_[3].get());
  // Insertion sort: stable and allocation-free for the few passes a camera has.
  for (std::size_t i = 1; i < passes_.size(); ++i) {
    RenderPass* pass = passes_[i];
    std::size_t j = i;
    // Events 499, 250, 450 become 250, 450, 499. The comparison must stay strict: with >= passes
    // of equal event would swap places.
    for (; j > 0 && passes_[j - 1]->renderPassEvent > pass->renderPassEvent; --j) passes_[j] = passes_[j - 1];
    passes_[j] = pass;
  }
}

void Renderer::Execute(RenderContext& context, const RenderingData& renderingData) {
  // One buffer serves the whole camera: the setup commands of all passes take effect together,
  // before the first pass executes.
  CommandBuffer* cmd = CommandBufferPool::Get(Shader::IdToName(kSetupName));
  for (RenderPass* pass : passes_) {
    pass->ResetTarget();
    pass->OnCameraSetup(*cmd, renderingData);
  }
  ExecuteIfAny(context, *cmd);
  cmd->set_nameId(kConfigureName);
  for (RenderPass* pass : passes_) {
    pass->Configure(*cmd, renderingData.cameraTargetDescriptor);
    // Executed ahead of the pass itself, so its target is in the record before its draws.
    pass->RecordConfiguredTarget(*cmd);
    ExecuteIfAny(context, *cmd);
    pass->Execute(context, renderingData);
  }
  cmd->set_nameId(kCleanupName);
  // Cleanup waits for the last pass, so what one pass set up is still there for those after it.
  for (RenderPass* pass : passes_) pass->OnCameraCleanup(*cmd);
  ExecuteIfAny(context, *cmd);
  CommandBufferPool::Release(cmd);
}

RenderTargetIdentifier Renderer::cameraColorTarget() const {
  return {front_ == 0 ? RenderTargetIdentifier::Kind::ColorBufferA : RenderTargetIdentifier::Kind::ColorBufferB, -1, {}};
}

}  // namespace engine
