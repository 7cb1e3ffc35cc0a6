// Stand-in for the analytics SDK's component. The game only gets or adds it
// on the application object and destroys it at teardown; it reports nothing.
#pragma once

#include "platform/object/behaviour.h"

namespace engine {

class AnalyticsAgent : public Behaviour {
 public:
  static void RegisterType();
};

}  // namespace engine
