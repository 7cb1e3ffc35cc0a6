// Ticks the game environment at most once a second of game time, however
// many of these components the scripts add: the time stamp is shared.
#pragma once

#include "platform/object/behaviour.h"

class LuaEnvBehaviour : public engine::Behaviour {
 public:
  static constexpr float GCInterval = 1.0f;
  static float lastGCTime;

  static void RegisterType();

 protected:
  void Update() override;
};
