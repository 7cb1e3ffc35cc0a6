// An engine routine run by the worker driver instead of a behaviour: each
// pass advances it by hand, and the routine checks its own waits.
#pragma once

#include "platform/engine/routine.h"
#include "resources/worker/step_routine.h"

namespace AssetManager {

class RoutineWorker : public IStepRoutine {
 public:
  explicit RoutineWorker(engine::Routine routine) : routine_(std::move(routine)) {}
  bool MoveNext() override { return routine_.MoveNext(); }
  StepValue Current() const override { return {}; }
  void Reset() override {}

 private:
  engine::Routine routine_;
};

}  // namespace AssetManager
