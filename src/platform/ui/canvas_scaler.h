// How a canvas maps its reference resolution onto the screen. Headless, the
// scaler only carries its settings; whoever lays out the canvas reads them.
#pragma once

#include <glm/vec2.hpp>

#include "platform/object/behaviour.h"

namespace engine {

class CanvasScaler : public Behaviour {
 public:
  enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

  static void RegisterType();
  glm::vec2 referenceResolution{800.0f, 600.0f};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  // 0 matches the width, 1 the height.
  float matchWidthOrHeight = 0.0f;
};

}  // namespace engine
