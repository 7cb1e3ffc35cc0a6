// One scheduled callback of a Timer. Every field is readable and writable by
// the scripts; the timer owns its events and handles only observe them.
#pragma once

#include <any>
#include <cstdint>
#include <functional>

#include "platform/object/object.h"

class Timer;

class TimerEvent {
 public:
  using Callback = std::function<void(const std::any&)>;

  // Non-zero while the event lives; 0 marks it dead (its timer removes it).
  uint32_t Id = 0;
  Callback Function;
  std::any Argument;
  engine::Handle<::Timer> Timer;
  // Runs left: negative repeats without end; 0 drops the event unrun when due.
  int32_t Times = 1;
  float Interval = -1.0f;
  // Game time at which the event falls due; 0 means due (it runs next update).
  float ExecuteTime = 0.0f;
  float PausedTime = 0.0f;
  bool Paused = false;
  // Set for callbacks that can outlive what they call into (a script's, whose
  // environment a restart closes): once it answers false the event is
  // cancelled, unrun and without a warning. Empty: the callback lives as long
  // as the event.
  std::function<bool()> OwnerAlive;

  // The event is cancelled, or its callback's owner has gone.
  bool Dead() const { return Id == 0 || (OwnerAlive && !OwnerAlive()); }

  // One run at game time `now`; normally called by the timer only.
  void Execute(float now);
  void Execute();

  // Dead: id, times and callback cleared so nothing it holds outlives it.
  void Retire();
};
