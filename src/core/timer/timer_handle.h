// What a scheduling call hands back: cancels, pauses or resumes that one
// callback. A handle never keeps its event alive.
#pragma once

#include <cstdint>
#include <memory>

#include "core/timer/timer_event.h"
#include "platform/object/object.h"

class TimerHandle {
 public:
  TimerHandle() = default;
  TimerHandle(engine::Handle<::Timer> timer, std::weak_ptr<TimerEvent> timerEvent, uint32_t id)
      : timer(timer), timerEvent(std::move(timerEvent)), id(id) {}

  uint32_t Id() const { return id; }
  // Setting 0 also kills the event (its id and due time become 0).
  void Id(uint32_t value);

  // The event still exists and carries this handle's non-zero id.
  bool Alive() const;
  void Cancel();
  void Pause();
  void Resume();

  engine::Handle<::Timer> timer;
  std::weak_ptr<TimerEvent> timerEvent;
  uint32_t id = 0;
};
