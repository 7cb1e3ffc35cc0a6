// A UI canvas: the root of a drawn UI tree, or a nested one inside another
// canvas. Root canvases draw through their world camera; nested ones follow
// their parent's order unless they override sorting.
#pragma once

#include "platform/object/behaviour.h"
#include "platform/render/camera.h"

namespace engine {

class Canvas : public Behaviour {
 public:
  static void RegisterType();
  enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  Handle<Camera> worldCamera;
  bool overrideSorting = false;
  int sortingOrder = 0;

  // No canvas on any ancestor object.
  bool isRootCanvas() const;
};

}  // namespace engine
