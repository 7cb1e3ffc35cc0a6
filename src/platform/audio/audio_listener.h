// The audio listener: where sounds are heard from. The headless client plays
// no sound; the component exists so scenes and the launcher can carry one.
#pragma once

#include "platform/object/behaviour.h"

namespace engine {

class AudioListener : public Behaviour {
 public:
  // Makes the type known by name (templates, scenes); start-up calls it.
  static void RegisterType();
};

}  // namespace engine
