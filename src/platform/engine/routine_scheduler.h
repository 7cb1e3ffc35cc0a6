// The routines that behaviours own, stepped by the frame loop at its routine
// points. Entries keep their address while they live, so a routine may start
// or stop others (or itself) while it runs; a stopped routine's frame is
// destroyed once it is no longer executing.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/routine.h"

namespace engine {

class Behaviour;

class RoutineScheduler {
 public:
  static RoutineScheduler& Get();

  RoutineRef Start(const Behaviour* owner, Routine routine);
  void Stop(RoutineRef routine);
  void StopAll(const Behaviour* owner);
  bool IsRunning(RoutineRef routine) const;
  std::size_t size() const;

  void RunPhase(RoutinePhase phase);
  void Clear();

  // Counters the waits on "end of frame" and "fixed step" compare against;
  // the frame loop moves them on as each of those points begins.
  static uint64_t endOfFrameSerial();
  static uint64_t fixedStepSerial();
  static void BeginEndOfFrame();
  static void BeginFixedStep();

 private:
  struct Entry {
    uint64_t id;
    const Behaviour* owner;
    Routine routine;
    bool running = false;
    bool stopped = false;
  };

  Entry* FindEntry(uint64_t id) const;
  void StopEntry(Entry& e);
  void Sweep();

  std::vector<std::unique_ptr<Entry>> entries_;
  uint64_t next_id_ = 1;
  int walking_ = 0;
  bool dirty_ = false;
};

}  // namespace engine
