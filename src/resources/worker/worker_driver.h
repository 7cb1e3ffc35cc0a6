// The bundle loader's own routine runner: every routine in the list gets one
// step per pass (one pass per frame), nested routines innermost first.
#pragma once

#include <cstdint>
#include <list>

#include "resources/worker/step_routine.h"

namespace AssetManager {

class WorkerDriver {
 public:
  void Add(StepRoutinePtr worker);
  void Update();
  // Steps one routine; true while it is still running.
  static bool DriverIT(const StepRoutinePtr& it);
  // Drops every routine unstepped; safe from inside a step of one of them.
  void Release();

  std::size_t Count() const { return workers_.size(); }

 private:
  std::list<StepRoutinePtr> workers_;
  // Moves on at every Release, so a pass notices that its list was emptied under it.
  uint64_t releases_ = 0;
};

}  // namespace AssetManager
