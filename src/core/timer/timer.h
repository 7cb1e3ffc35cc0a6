// Callbacks on game time (the engine's scaled time, read once per update):
// one-shot or repeating, on the process-wide timer of "global_timer_object" or
// on a timer attached to a scene object (the safe variants die with it).
//
// A callback that falls due is marked in one update and runs in the next.
// Callbacks may schedule, cancel or clear anything, this timer included:
// the walk holds each event while it runs and removes dead events after it.
#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/timer/timer_event.h"
#include "core/timer/timer_handle.h"
#include "platform/object/behaviour.h"

namespace engine {
class SceneObject;
}

class Timer : public engine::Behaviour {
 public:
  // Makes the type known by name (templates, scenes); start-up calls it.
  static void RegisterType();
  using Callback = TimerEvent::Callback;

  static constexpr const char* kGlobalObjectName = "global_timer_object";

  // Each answers the new event's handle; with a null callback, a warning and
  // an empty handle (id 0, never alive; nil for the scripts).
  static TimerHandle DelayDo(float delay, Callback callback);
  static TimerHandle DelayDoWithArg(float delay, std::any argument, Callback callback);
  static TimerHandle DelayDoSafe(engine::SceneObject* object, float delay, Callback callback);
  static TimerHandle DelayDoSafeWithArg(engine::SceneObject* object, float delay, std::any argument,
                                        Callback callback);
  static TimerHandle RepeatDo(float delay, float interval, int32_t times, Callback callback);
  static TimerHandle RepeatDoWithArg(float delay, float interval, int32_t times, std::any argument,
                                     Callback callback);
  static TimerHandle RepeatDoSafe(engine::SceneObject* object, float delay, float interval, int32_t times,
                                  Callback callback);
  static TimerHandle RepeatDoSafeWithArg(engine::SceneObject* object, float delay, float interval, int32_t times,
                                         std::any argument, Callback callback);

  // id 0: every event.
  void Pause(uint32_t id);
  void Resume(uint32_t id);
  // Retires every event, empties the list and restarts ids at 1.
  void Clear();
  // Clears the timer of "global_timer_object"; timers on other objects stay.
  static void ReaseGlobalTime();

  // The global timer object, or null before first use (or once destroyed).
  static engine::SceneObject* mainObject();

  const std::vector<std::shared_ptr<TimerEvent>>& eventList() const { return eventList_; }
  const std::shared_ptr<TimerEvent>& newEvent() const { return newEvent_; }

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  static Timer* GlobalTimer();
  static TimerHandle Schedule(Timer* timer, float delay, float interval, int32_t times, std::any argument,
                              Callback callback);

  std::shared_ptr<TimerEvent> newEvent_;
  std::vector<std::shared_ptr<TimerEvent>> eventList_;
  uint32_t eventIndex_ = 0;
};
