// Turns its camera into a base camera or an overlay camera of the camera
// stack, and adds or removes the camera-stack node ("FishingCGNode") to match.
#pragma once

#include "platform/object/behaviour.h"
#include "platform/object/object.h"
#include "platform/render/camera.h"
#include "platform/render/camera_pipeline_data.h"

class HLCameraModify : public engine::Behaviour {
 public:
  static void RegisterType();
  static constexpr const char* kNodeType = "FishingCGNode";

  engine::Handle<engine::Camera> hlCamera;
  engine::Handle<engine::CameraPipelineData> additionalCameraData;

  // Base: the node goes; overlay: a node is added when there is none. Without
  // pipeline data the render type stays and the node still follows.
  void CameraRenderToBase();
  void CameraRenderToOverlay();

 protected:
  void Awake() override;
};
