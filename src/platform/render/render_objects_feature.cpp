/*
 * Turns a JSON feature entry into settings, and those settings into one pass that records a
 * filtered draw. Registration ties the type name to the reader, Create builds the pass from the
 * settings, and AddRenderPasses hands that pass to the renderer for a camera. The pass works from
 * its own copy of the settings. When it runs, it brackets the draw with two executions of the same
 * command buffer: the first opens the sample and may switch the matrices, the second may put them
 * back and closes the sample.
 */
#include "platform/render/render_objects_feature.h"

#include <stdexcept>

#include <glm/gtc/matrix_access.hpp>
#include <nlohmann/json.hpp>

#include "platform/assets/asset_load_context.h"
#include "platform/render/camera.h"
#include "platform/render/render_context.h"
#include "platform/render/renderer_data.h"
#include "platform/render/shader.h"

namespace engine {
namespace {

const int32_t kPerspectiveLineZ = Shader::PropertyToID("_KeshPerspectiveLineZ");

// A missing key falls back to a default, while a value of the wrong JSON type makes the json
// library throw, so the feature is not returned half read.
std::shared_ptr<RenderFeature> Read(const nlohmann::json& entry, AssetLoadContext& context) {
  auto feature = std::make_shared<RenderObjects>();
  const nlohmann::json s = entry.value("settings", nlohmann::json::object());
  RenderObjects::RenderObjectsSettings& out = feature->settings;
  out.passTag = s.value("passTag", out.passTag);
  // The cast takes any integer, so an event between the named ones works: 301 is one past
  // AfterRenderingOpaques (300).
  out.Event = static_cast<RenderPassEvent>(s.value("Event", static_cast<int32_t>(out.Event)));
  const nlohmann::json f = s.value("filterSettings", nlohmann::json::object());
  // No range check here: the pass compares with Transparent, so 1 selects transparent and any
  // other number draws the opaque range.
  out.filterSettings.RenderQueueType = static_cast<RenderObjects::QueueType>(f.value("RenderQueueType", 0));
  if (const auto m = f.find("LayerMask"); m != f.end()) out.filterSettings.LayerMask = RenderFeatureTypes::LayerMaskFrom(*m);
  out.filterSettings.PassNames = f.value("PassNames", std::vector<std::string>{});
  // An absent or null material means no override. Anything else must load, or the entry is refused
  // instead of drawing with the wrong materials.
  if (const auto m = s.find("overrideMaterial"); m != s.end() && !m->is_null()) {
    if (!m->is_object() || !m->contains("asset")) throw std::invalid_argument("overrideMaterial is not an asset reference");
    out.overrideMaterial = context.LoadReference<Material>((*m)["asset"].get<std::string>());
    if (!out.overrideMaterial) throw std::invalid_argument("its override material does not load");
  }
  out.overrideMaterialPassIndex = s.value("overrideMaterialPassIndex", 0);
  const nlohmann::json c = s.value("cameraSettings", nlohmann::json::object());
  out.cameraSettings.overrideCamera = c.value("overrideCamera", false);
  out.cameraSettings.restoreCamera = c.value("restoreCamera", true);
  if (const auto o = c.find("offset"); o != c.end()) out.cameraSettings.offset = RenderFeatureTypes::VectorFrom(*o);
  out.cameraSettings.cameraFieldOfView = c.value("cameraFieldOfView", 60.0f);
  return feature;
}

}  // namespace

RenderObjects::RenderObjects() = default;
RenderObjects::~RenderObjects() = default;

void RenderObjects::RegisterFeatureType() { RenderFeatureTypes::Register<RenderObjects>("RenderObjects", &Read); }

// Later edits to settings reach the pass when Create runs again, which also destroys the old pass
// and leaves earlier pass() pointers dangling.
void RenderObjects::Create() { pass_ = std::make_unique<RenderObjectsPass>(settings); }

// The renderer gets a plain pointer; the feature keeps ownership, so it must outlive the queued
// pass, and Create must have run first.
void RenderObjects::AddRenderPasses(Renderer& renderer, const RenderingData&) { renderer.EnqueuePass(pass_.get()); }

RenderObjectsPass::RenderObjectsPass(const RenderObjects::RenderObjectsSettings& settings)
    : RenderPass(settings.Event),
      profilerTag_(Shader::PropertyToID(settings.passTag)),
      transparent_(settings.filterSettings.RenderQueueType == RenderObjects::QueueType::Transparent),
      overrideMaterial_(settings.overrideMaterial),
      overrideMaterialPassIndex_(settings.overrideMaterialPassIndex),
      camera_(settings.cameraSettings) {
  if (settings.filterSettings.PassNames.empty()) {
    tags_ = ShaderTagList{"SRPDefaultUnlit", "UniversalForward", "UniversalForwardOnly"};
  } else {
    for (const std::string& name : settings.filterSettings.PassNames) tags_.Add(name);
  }
  filtering_.renderQueueRange = transparent_ ? RenderQueueRange::transparent() : RenderQueueRange::opaque();
  filtering_.layerMask = settings.filterSettings.LayerMask;
}

void RenderObjectsPass::Execute(RenderContext& context, const RenderingData& renderingData) {
  Camera& camera = *renderingData.camera;
  DrawingSettings drawing;
  drawing.shaderTags = tags_;
  drawing.sorting = transparent_ ? SortingCriteria::CommonTransparent : renderingData.defaultOpaqueSorting;
  if (overrideMaterial_) {
    drawing.overrideMaterial = overrideMaterial_->Ref();
    drawing.overrideMaterialPassIndex = overrideMaterialPassIndex_;
  }
  CommandBuffer* cmd = CommandBufferPool::Get(Shader::IdToName(profilerTag_));
  cmd->BeginSample(profilerTag_);
  const glm::mat4 view = camera.worldToCameraMatrix();
  const glm::mat4 ownProjection = DeviceProjectionForScreen(camera.projectionMatrix());
  if (camera_.overrideCamera) {
    const glm::mat4 projection = DeviceProjectionForScreen(camera.PerspectiveProjection(camera_.cameraFieldOfView));
    glm::mat4 offsetView = view;
    // glm matrices are indexed by column, so this adds to the view's translation: a z of -10 with
    // an offset z of -2 becomes -12. The offset is thus in view space, not world space.
    offsetView[3] += camera_.offset;
    cmd->SetViewProjectionMatrices(offsetView, projection);
    // Uses the scene camera's own matrices, not the override ones; the dot product of this row
    // with a world position gives its clip z.
    cmd->SetGlobalVector(kPerspectiveLineZ, glm::row(ownProjection * view, 2));
  }
  // The matrices must be executed before the draw is recorded, and the buffer emptied after, or
  // the second execution would repeat these commands.
  context.ExecuteCommandBuffer(*cmd);
  cmd->Clear();
  context.DrawRenderers(renderingData, drawing, filtering_);
  // With restoreCamera off, the override matrices stay set for whatever is recorded next, until
  // something sets others.
  if (camera_.overrideCamera && camera_.restoreCamera) cmd->SetViewProjectionMatrices(view, ownProjection);
  cmd->EndSample(profilerTag_);
  context.ExecuteCommandBuffer(*cmd);
  CommandBufferPool::Release(cmd);
}

}  // namespace engine
