// Stand-in for the UI-automation agent that test rigs drive over a TCP port.
// The headless client opens no port: the agent is present and does nothing.
#pragma once

#include "platform/object/behaviour.h"

namespace engine {

class UiAutomationAgent : public Behaviour {
 public:
  static void RegisterType();
};

}  // namespace engine
