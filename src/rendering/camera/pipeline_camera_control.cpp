/*
 * Drives two render features found by name on the camera's renderer. Start finds them and stores
 * the camera; from then on Update copies the public offset and field of view into the first
 * feature, and enabling or disabling puts the defaults back. The features are shared with the
 * renderer, so values written here outlast an update until something resets them.
 * WorldToScreenPoint works apart from the features, from the stored camera and the public fields.
 */
#include "rendering/camera/pipeline_camera_control.h"

#include <initializer_list>
#include <string_view>

#include "platform/object/component_registry.h"
#include "platform/object/layer_mask.h"
#include "platform/object/scene_object.h"
#include "platform/render/camera_pipeline_data.h"
#include "platform/render/render_feature.h"
#include "platform/ui/screen.h"

void PipelineCameraControl::RegisterType() {
  NOX_COMPONENT(PipelineCameraControl, "PipelineCameraControl", engine::Behaviour)
      .Field("pipline", &PipelineCameraControl::pipline)
      .Field("x", &PipelineCameraControl::x)
      .Field("y", &PipelineCameraControl::y)
      .Field("z", &PipelineCameraControl::z)
      .Field("fov", &PipelineCameraControl::fov);
}

namespace {

// Layers are looked up at each call; a name no layer has adds no bit.
uint32_t MaskOf(std::initializer_list<std::string_view> names) {
  uint32_t mask = 0;
  for (std::string_view name : names) {
    const int layer = engine::LayerMask::NameToLayer(name);
    // A negative index must not reach the shift, which would be undefined. Layers 3 and 5 together
    // give 8 + 32 = 40.
    if (layer >= 0) mask |= 1u << layer;
  }
  return mask;
}

}  // namespace

void PipelineCameraControl::InitCameraSettings() {
  // Only the first feature marks the search as done; while it is missing, each further call
  // searches again.
  if (_renderFeature) return;
  const auto* camera = GetComponent<engine::Camera>();
  const auto* data = camera ? GetComponent<engine::CameraPipelineData>() : nullptr;
  engine::Renderer* renderer = data ? data->scriptableRenderer() : nullptr;
  if (!renderer) return;
  // To the end of the list: a later instance of the same name wins.
  for (const auto& feature : renderer->features) {
    auto candidate = std::dynamic_pointer_cast<OverrideCameraRenderFeature>(feature);
    if (!candidate) continue;
    if (candidate->name() == kFirstFeatureName) {
      _renderFeature = candidate;
      // Update later replaces x, y and z of this copy, so only the w read here lasts.
      _cameraOffSet = candidate->settings.cameraSettings.offset;
    } else if (candidate->name() == kSecondFeatureName) {
      _renderFeature1 = candidate;
    }
  }
}

void PipelineCameraControl::RestCameraSettings() {
  if (!_renderFeature) return;
  _renderFeature->settings.cameraSettings.offset = _defaultOffSet;
  _renderFeature->settings.cameraSettings.cameraFieldOfView = _defaultFov;
}

void PipelineCameraControl::SwitchRenderFeature(int32_t type) {
  bool secondActive;
  uint32_t mask;
  switch (static_cast<RenderFeatureType>(type)) {
    case RenderFeatureType::BossOrSpecial:
      secondActive = true;
      mask = MaskOf({"Boss"});
      break;
    case RenderFeatureType::BoosAndSpecial:
      secondActive = false;
      mask = MaskOf({"SpecialA", "Boss"});
      break;
    default:
      return;
  }
  if (_renderFeature1) _renderFeature1->isActive = secondActive;
  if (_renderFeature) _renderFeature->settings.filteringSettings.layerMask = mask;
}

glm::vec2 PipelineCameraControl::WorldToScreenPoint(float px, float py, float pz) const {
  const engine::Camera* camera = _camera.Get();
  if (!camera) return {0.0f, 0.0f};
  const glm::mat4 projection = engine::DeviceProjectionForScreen(camera->PerspectiveProjection(fov));
  glm::mat4 view = camera->worldToCameraMatrix();
  // Column 3 holds the view's translation, so the offset is added along the camera's own axes,
  // after its rotation.
  view[3] += glm::vec4(x, y, z, 0.0f);
  const glm::vec4 c = projection * view * glm::vec4(px, py, pz, 1.0f);
  // Dividing by w gives -1 to 1 across the screen, and the scaling maps that to 0 to 1. At a width
  // of 1920, a value of 0.5 becomes 0.75 and then pixel 1440.
  return {(c.x / c.w * 0.5f + 0.5f) * static_cast<float>(engine::Screen::width()),
          (c.y / c.w * 0.5f + 0.5f) * static_cast<float>(engine::Screen::height())};
}

void PipelineCameraControl::OnEnable() { RestCameraSettings(); }

void PipelineCameraControl::Start() {
  InitCameraSettings();
  _camera = GetComponent<engine::Camera>();
}

void PipelineCameraControl::Update() {
  if (!_renderFeature) return;
  auto& settings = _renderFeature->settings.cameraSettings;
  if (settings.cameraFieldOfView != fov) settings.cameraFieldOfView = fov;
  _cameraOffSet.x = x;
  _cameraOffSet.y = y;
  _cameraOffSet.z = z;
  settings.offset = _cameraOffSet;
}

void PipelineCameraControl::OnDisable() { RestCameraSettings(); }
