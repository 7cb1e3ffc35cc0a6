// Marks an object under a fish's view that the path movers keep unmirrored
// on its locked axes when the view's scale flips.
#pragma once

#include "platform/object/behaviour.h"

class FishLockNode : public engine::Behaviour {
 public:
  static void RegisterType();
  bool lockX = false;
  bool lockY = false;
  bool lockZ = false;
  // Carried for the scripts.
  bool lockColor = false;
};
