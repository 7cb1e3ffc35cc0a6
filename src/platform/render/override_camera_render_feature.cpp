/*
 * Turns a renderer asset's entry into settings, and the settings into two passes for each camera.
 * Create has to run before AddRenderPasses has anything to add. It copies the layer mask and the
 * event into the passes but hands over the camera settings by reference.
 */
#include "platform/render/override_camera_render_feature.h"

#include <nlohmann/json.hpp>

#include "platform/render/override_camera_render_pass.h"
#include "platform/render/renderer_data.h"
#include "platform/render/shader.h"

const int32_t OverrideCameraRenderFeature::perspectiveLineZId = engine::Shader::PropertyToID("_KeshPerspectiveLineZ");
const int32_t OverrideCameraRenderFeature::perspectiveRendererId =
    engine::Shader::PropertyToID("_KeshPerspectiveRenderer");

namespace {

// Starts from the defaults in Settings: a key missing from the entry keeps its default, and so
// does a whole missing group.
std::shared_ptr<engine::RenderFeature> Read(const nlohmann::json& entry, engine::AssetLoadContext&) {
  auto feature = std::make_shared<OverrideCameraRenderFeature>();
  const nlohmann::json s = entry.value("settings", nlohmann::json::object());
  OverrideCameraRenderFeature::Settings& out = feature->settings;
  out._event = static_cast<engine::RenderPassEvent>(s.value("_event", static_cast<int32_t>(out._event)));
  out.eventOffset = s.value("eventOffset", out.eventOffset);
  const nlohmann::json f = s.value("filteringSettings", nlohmann::json::object());
  if (const auto m = f.find("layerMask"); m != f.end())
    out.filteringSettings.layerMask = engine::RenderFeatureTypes::LayerMaskFrom(*m);
  const nlohmann::json c = s.value("cameraSettings", nlohmann::json::object());
  if (const auto o = c.find("offset"); o != c.end())
    out.cameraSettings.offset = engine::RenderFeatureTypes::VectorFrom(*o);
  out.cameraSettings.cameraFieldOfView = c.value("cameraFieldOfView", out.cameraSettings.cameraFieldOfView);
  return feature;
}

}  // namespace

void OverrideCameraRenderFeature::RegisterFeatureType() {
  engine::RenderFeatureTypes::Register<OverrideCameraRenderFeature>("OverrideCameraRenderFeature", &Read);
}

OverrideCameraRenderFeature::OverrideCameraRenderFeature() = default;
OverrideCameraRenderFeature::~OverrideCameraRenderFeature() = default;

// Replacing the passes destroys the old ones, so this must not run between a renderer's
// SetupPasses and Execute, which share raw pointers to them.
void OverrideCameraRenderFeature::Create() {
  const uint32_t layerMask = settings.filteringSettings.layerMask;
  // The opaque pass stays right after the opaque objects whatever `_event` says.
  overrideCameraRenderOpaquePass = std::make_unique<OverrideCameraRenderPass>(
      passTag, engine::AfterRenderingOpaques, OverrideCameraRenderPass::RenderQueueType::Opaque, layerMask,
      settings.cameraSettings);
  // The offset is subtracted, so a positive one moves the pass earlier: _event 500 with
  // eventOffset 1 gives 499, still after the renderer's own transparent stage at 450.
  overrideCameraRenderTransparentPass = std::make_unique<OverrideCameraRenderPass>(
      passTag, static_cast<engine::RenderPassEvent>(settings._event - settings.eventOffset),
      OverrideCameraRenderPass::RenderQueueType::Transparent, layerMask, settings.cameraSettings);
}

// Before the first Create both pointers are null, which EnqueuePass ignores.
void OverrideCameraRenderFeature::AddRenderPasses(engine::Renderer& renderer, const engine::RenderingData&) {
  renderer.EnqueuePass(overrideCameraRenderOpaquePass.get());
  renderer.EnqueuePass(overrideCameraRenderTransparentPass.get());
}
