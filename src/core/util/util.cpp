/*
 * Gives scripts file access, screen and angle maths, and switches for the active render pipeline.
 * The methods do not build on one another's results: each takes its arguments, asks the engine or
 * the file system for the rest and answers at once. A look-up that comes up empty gives a neutral
 * result, while a pipeline asset of the wrong kind throws before anything is changed.
 */
#include "core/util/util.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <stdexcept>

#include <glm/gtc/matrix_transform.hpp>

#include "core/io/file_utils.h"
#include "core/io/path_utility.h"
#include "core/util/engine_extension.h"
#include "platform/object/layer_mask.h"
#include "platform/render/camera.h"
#include "platform/render/camera_pipeline_data.h"
#include "platform/render/render_feature.h"
#include "platform/render/override_camera_render_feature.h"
#include "platform/render/render_pipeline_asset.h"
#include "platform/ui/screen.h"
#include "platform/ui/pointer_events.h"
#include "resources/loader/resource_loader.h"

void Util::TriggerClickEvent(engine::SceneObject& go) {
  engine::PointerEventData click;
  engine::SendPointerClick(go, click);
}

// The error_code overload turns a file system failure into false instead of an exception; a folder
// also answers false.
bool Util::FileExists(std::string_view path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(std::filesystem::path(path), ec);
}

bool Util::File_WriteAllText(std::string_view path, std::string_view text) {
  PathUtility::EnsureExistFileDirectory(path);
  return Nox::FileUtils::WriteToFile(path, text);
}

std::string Util::File_ReadAllText(std::string_view path) {
  return FileExists(path) ? Nox::FileUtils::ReadFromFile(path) : std::string();
}

glm::vec3 Util::OutputInpectorEulers(const engine::Transform& transform) {
  const glm::vec3 e = transform.eulerAngles();
  const float d = glm::dot(transform.up(), glm::vec3(0.0f, 1.0f, 0.0f));
  float x = e.x;
  const bool low = x >= 0.0f && x <= 90.0f, high = x >= 270.0f && x <= 360.0f;
  // An up vector pointing below the horizon means the object is upside down, so X is mirrored
  // about 90: 30 becomes 150 and 300 becomes -120. Upright, only the upper range is unwound, so
  // 300 becomes -60.
  if (d < 0.0f && (low || high)) {
    x = 180.0f - x;
  } else if (d >= 0.0f && high) {
    x -= 360.0f;
  }
  const auto half = [](float a) { return a > 180.0f ? a - 360.0f : a; };
  return {x, half(e.y), half(e.z)};
}

glm::vec2 Util::WorldToScreenPoint(const glm::vec3& p, std::string_view layerMask) {
  const engine::Camera* camera = engine::Camera::main();
  if (!camera) return {0.0f, 0.0f};
  const auto* data = camera->GetComponent<engine::CameraPipelineData>();
  const engine::Renderer* renderer = data ? data->scriptableRenderer() : nullptr;
  if (!renderer) return {0.0f, 0.0f};
  // An unknown layer name matches no feature (rather than the last layer's bit).
  const int layer = engine::LayerMask::NameToLayer(layerMask);
  if (layer < 0) return {0.0f, 0.0f};
  // The comparison below is for equality, so a feature matches only when its mask holds this one
  // layer: layer 5 needs a mask of exactly 32. The first such feature in the list wins.
  const uint32_t bit = 1u << (layer % 32);
  const OverrideCameraRenderFeature* feature = nullptr;
  for (const auto& f : renderer->features) {
    const auto* candidate = dynamic_cast<const OverrideCameraRenderFeature*>(f.get());
    if (candidate && candidate->settings.filteringSettings.layerMask == bit) {
      feature = candidate;
      break;
    }
  }
  if (!feature) return {0.0f, 0.0f};
  const auto& settings = feature->settings.cameraSettings;
  // The field of view comes from the feature, but the aspect and clip planes stay those of the
  // main camera.
  const glm::mat4 projection = engine::DeviceProjectionForScreen(glm::perspectiveRH_NO(
      glm::radians(settings.cameraFieldOfView), camera->aspect(), camera->nearClipPlane, camera->farClipPlane));
  glm::mat4 view = camera->worldToCameraMatrix();
  view[3] += glm::vec4(settings.offset.x, settings.offset.y, settings.offset.z, 1.0f);
  const glm::vec4 clip = projection * view * glm::vec4(p, 1.0f);
  // Folds the perspective divide and the halving into one factor: clip.x equal to clip.w lands at
  // the full width, clip.x of 0 at half of it.
  const float h = 0.5f / clip.w;
  return {(clip.x * h + 0.5f) * static_cast<float>(engine::Screen::width()),
          (clip.y * h + 0.5f) * static_cast<float>(engine::Screen::height())};
}

void Util::SetRenderScale(float scale) {
  engine::RenderPipelineAsset* asset = engine::GraphicsSettings::currentRenderPipeline();
  if (!asset) return;
  if (!asset->IsForPipelineInUse()) {
    throw std::invalid_argument("SetRenderScale: the active pipeline asset is for the pipeline '" + asset->pipeline +
                                "', not '" + engine::RenderPipelineAsset::kPipelineInUse + "'");
  }
  asset->renderScale = scale;
}

void Util::UpdatePipelineAsset(const std::string& assetPath) {
  const std::shared_ptr<engine::Asset> loaded = ResourceLoader::LoadObj(assetPath);
  if (!loaded) return;
  const auto asset = engine::AssetCast<engine::RenderPipelineAsset>(loaded);
  if (!asset || !asset->IsForPipelineInUse()) {
    throw std::invalid_argument("UpdatePipelineAsset: '" + assetPath + "' is not a render-pipeline asset of the pipeline '" +
                                engine::RenderPipelineAsset::kPipelineInUse + "'");
  }
  // Both slots are set only after the checks have passed, so a rejected asset leaves the earlier
  // pipeline in place.
  engine::QualitySettings::set_renderPipeline(asset.get());
  engine::GraphicsSettings::set_renderPipelineAsset(asset.get());
}

void Util::ChangeLayer(engine::SceneObject& go, int layer) { EngineExtension::SetLayerRecursively(go, layer); }

float Util::Vector2SignedAngle(float direct, float posX, float posY) {
  glm::vec2 base{0.0f, 1.0f};
  switch (static_cast<int>(direct)) {
    case 3: base = {1.0f, 0.0f}; break;
    case 2: base = {-1.0f, 0.0f}; break;
    case 1: base = {0.0f, -1.0f}; break;
    default: break;
  }
  s_scratch = {posX, posY};
  const float lengths = std::sqrt(glm::dot(base, base) * glm::dot(s_scratch, s_scratch));
  if (lengths < 1e-15f) return 0.0f;
  // Rounding can push the quotient slightly past 1, where acos would give NaN.
  const float cosine = std::clamp(glm::dot(base, s_scratch) / lengths, -1.0f, 1.0f);
  const float unsignedAngle = glm::degrees(std::acos(cosine));
  // The sign gives the turn: from base (1, 0), the position (0, 1) yields 1 and so +90, while (0,
  // -1) yields -1 and so -90.
  const float cross = base.x * s_scratch.y - base.y * s_scratch.x;
  return cross < 0.0f ? -unsignedAngle : unsignedAngle;
}
