/*
 * Registers the animator and raises the clip events that fall within a stretch of playback time.
 */
#include "platform/animation/animator.h"

#include "platform/object/component_registry.h"
#include "platform/object/engine_message.h"
#include "platform/object/scene_object.h"

namespace engine {

void Animator::RegisterType() {
  NOX_COMPONENT(Animator, "Animator", Behaviour).Field("speed", &Animator::speed);
}

int Animator::RaiseEvents(const AnimationClip& clip, float fromTime, float toTime) {
  if (!isActiveAndEnabled()) return 0;
  int fired = 0;
  // By handle: a receiver may destroy the clip's owner or this animator.
  const Handle<Animator> self(this);
  for (std::size_t i = 0; i < clip.events().size() && self; ++i) {
    const AnimationEvent& event = *clip.events()[i];
    // The start is exclusive so that adjoining stretches don't fire an event twice: one at 0.5
    // fires in 0 to 0.5, not in 0.5 to 1.
    const bool inside = event.time <= toTime && (event.time > fromTime || (fromTime <= 0.0f && event.time >= fromTime));
    if (!inside) continue;
    AnimationEvent record;
    record.CopyFrom(event);
    SendEngineMessage(*sceneObject(), record.functionName, {&record});
    ++fired;
  }
  return fired;
}

}  // namespace engine
