// A camera's pipeline data: whether it is a base camera or an overlay of a
// base camera's stack, which renderer of the current pipeline asset draws it,
// the volume layers its post-processing reads and whether it post-processes.
// A camera without one is a base camera drawn by the default renderer.
//
// Stored form: {"type": "CameraPipelineData", "renderType": 0, "rendererIndex": -1,
//               "volumeLayerMask": 1, "renderPostProcessing": false}
#pragma once

#include <cstdint>
#include <vector>

#include "platform/object/component.h"
#include "platform/object/object.h"
#include "platform/render/render_pass.h"

namespace engine {

class Camera;
class Renderer;

class CameraPipelineData : public Component {
 public:
  static void RegisterType();

  CameraRenderType renderType = CameraRenderType::Base;
  // Into the current pipeline asset's renderer list; -1 the asset's default.
  int32_t rendererIndex = -1;
  uint32_t volumeLayerMask = 1;
  bool renderPostProcessing = false;
  // A base camera's overlay cameras, drawn after it in this order.
  std::vector<Handle<Camera>> cameraStack;

  void SetRenderer(int32_t index) { rendererIndex = index; }
  // The renderer that draws this camera now: of the current pipeline asset,
  // at this camera's index (the default renderer for -1 or an index out of
  // range); null when no pipeline asset is installed or it has no renderers.
  Renderer* scriptableRenderer() const;
};

}  // namespace engine
