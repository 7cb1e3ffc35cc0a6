// A behaviour that draws with the immediate-mode GUI: OnGUI runs in every GUI
// pass (ImmediateGui::RunPass) while it is enabled on an active object.
#pragma once

#include "platform/object/behaviour.h"

namespace engine {

class GuiBehaviour : public Behaviour {
 public:
  static void RegisterType();
  GuiBehaviour();
  ~GuiBehaviour() override;
  GuiBehaviour(const GuiBehaviour&) = delete;
  GuiBehaviour& operator=(const GuiBehaviour&) = delete;

  virtual void OnGUI() {}

  // OnGUI of every enabled one, in the order they were made.
  static void RunAll();
};

}  // namespace engine
