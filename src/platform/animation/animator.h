// The animator of an object: the controller it runs and its playback speed.
// Headless, nothing is posed; what the game relies on is the controller's
// clips and the events those clips raise. RaiseEvents is where playback (or
// a test standing in for it) passes a stretch of a clip's time.
#pragma once

#include <memory>

#include "platform/animation/animation_clip.h"
#include "platform/object/behaviour.h"

namespace engine {

class Animator : public Behaviour {
 public:
  static void RegisterType();
  std::shared_ptr<RuntimeAnimatorController> runtimeAnimatorController;
  float speed = 1.0f;

  // Sends every event of `clip` with fromTime < time <= toTime (a start at 0
  // includes events at 0) to the receivers of its function name on this
  // object, each with a fresh copy of the record, in the clip's order.
  // Answers how many events fired. Nothing fires while the animator is not
  // enabled on an active object.
  int RaiseEvents(const AnimationClip& clip, float fromTime, float toTime);
};

}  // namespace engine
