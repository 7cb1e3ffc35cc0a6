/*
 * Switches one camera between base and overlay by setting the render type in its pipeline data and
 * keeping a node component on the same object in step. Awake looks up the camera and the data;
 * both switches then use the data handle and log a warning line at each call.
 */
#include "rendering/camera/hl_camera_modify.h"

#include "platform/console/console.h"
#include "platform/object/component_registry.h"
#include "platform/object/scene_object.h"

void HLCameraModify::RegisterType() {
  NOX_COMPONENT(HLCameraModify, "HLCameraModify", engine::Behaviour)
      .Ref("hlCamera", &HLCameraModify::hlCamera)
      .Ref("additionalCameraData", &HLCameraModify::additionalCameraData);
}

void HLCameraModify::Awake() {
  hlCamera = GetComponent<engine::Camera>();
  // Pipeline data is looked up only beside a camera; without one this handle keeps what it held
  // before.
  if (hlCamera) additionalCameraData = GetComponent<engine::CameraPipelineData>();
}

void HLCameraModify::CameraRenderToBase() {
  engine::Console::Warning("CameraRenderToBase");
  if (additionalCameraData) additionalCameraData->renderType = engine::CameraRenderType::Base;
  if (engine::Component* node = sceneObject()->GetComponent(kNodeType)) engine::Object::Destroy(node);
}

void HLCameraModify::CameraRenderToOverlay() {
  engine::Console::Warning("CameraRenderToOverlay");
  if (additionalCameraData) additionalCameraData->renderType = engine::CameraRenderType::Overlay;
  if (!sceneObject()->GetComponent(kNodeType)) sceneObject()->AddComponent(kNodeType);
}
