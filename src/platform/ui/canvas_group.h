// The alpha a UI subtree is drawn with, over its graphics' own colours.
#pragma once

#include "platform/object/behaviour.h"

namespace engine {

class CanvasGroup : public Behaviour {
 public:
  static void RegisterType();
  float alpha = 1.0f;
};

}  // namespace engine
