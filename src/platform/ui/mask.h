// A UI mask: its graphic's shape limits what its children show. Headless
// nothing is drawn; the flag is what templates and scripts set.
#pragma once

#include "platform/object/behaviour.h"

namespace engine {

class Mask : public Behaviour {
 public:
  static void RegisterType();
  bool showMaskGraphic = true;
};

}  // namespace engine
