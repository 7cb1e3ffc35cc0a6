// Shared wait objects for step routines: one timed wait per distinct number
// of seconds, the end-of-frame and fixed-step waits, and a routine that waits
// on fixed-step time.
#pragma once

#include "platform/engine/routine.h"

class Yielders {
 public:
  // The cached wait for exactly this value; the same object on every call.
  static const engine::WaitSeconds& WaitForSeconds(float seconds);
  // A new wait on every call.
  static engine::WaitRealSeconds WaitForSecondsRealtime(float seconds);
  // Ends at the first step at which the fixed-step time has reached its start + seconds.
  static engine::Routine WaitForFixedSeconds(float seconds);

  static const engine::EndOfFrame& EndOfFrame();
  static void EndOfFrame(engine::EndOfFrame wait);
  static const engine::NextFixedStep& FixedUpdate();
  static void FixedUpdate(engine::NextFixedStep wait);
};
