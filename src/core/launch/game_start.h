// The start-up component of the first scene: logs the banner and, unless a
// first launcher is alive, instantiates the built-in "HotUpdateLauncher"
// template.
#pragma once

#include "platform/object/behaviour.h"

class GameStart : public engine::Behaviour {
 public:
  // Makes the type known by name (templates, scenes); start-up calls it.
  static void RegisterType();
  static constexpr const char* kLauncherTemplate = "HotUpdateLauncher";

 protected:
  void Start() override;
};
