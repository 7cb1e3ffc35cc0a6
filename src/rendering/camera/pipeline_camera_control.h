// Steers the scene camera's override-camera features for the scripts: finds
// the two named instances on the camera's renderer, writes its field of view
// and offset into the first every frame, switches the game's two layer modes
// and projects world points the way the override camera draws them.
#pragma once

#include <cstdint>
#include <memory>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/object/behaviour.h"
#include "platform/object/object.h"
#include "platform/render/camera.h"
#include "platform/render/override_camera_render_feature.h"

class PipelineCameraControl : public engine::Behaviour {
 public:
  static void RegisterType();
  enum class PiplineType : int32_t { Common = 0, Brisk3d = 1, MIREL = 2 };
  enum class RenderFeatureType : int32_t { BoosAndSpecial = 0, BossOrSpecial = 1 };

  static constexpr const char* kFirstFeatureName = "OverrideCameraRenderFeature";
  static constexpr const char* kSecondFeatureName = "OverrideCameraRenderFeature1";

  // For the scripts; the control itself does not read it.
  PiplineType pipline = PiplineType::Common;
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float fov = 15.0f;

  // Finds the features once, on the renderer of this object's camera.
  void InitCameraSettings();
  // Puts the first feature back to field of view 15 and a zero offset.
  void RestCameraSettings();
  // 1: the second feature on, the first draws "Boss" only; 0: the second off,
  // the first draws "SpecialA" and "Boss"; anything else changes nothing.
  void SwitchRenderFeature(int32_t type);
  // Screen pixels from the bottom left, with this control's own field of
  // view and offset; (0, 0) before Start or once the camera is gone.
  glm::vec2 WorldToScreenPoint(float px, float py, float pz) const;

 protected:
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  float _defaultFov = 15.0f;
  glm::vec4 _defaultOffSet{0.0f};
  std::shared_ptr<OverrideCameraRenderFeature> _renderFeature;
  glm::vec4 _cameraOffSet{0.0f};
  std::shared_ptr<OverrideCameraRenderFeature> _renderFeature1;
  engine::Handle<engine::Camera> _camera;
};
