// The step-routine interface that the worker driver advances: one step per
// call of MoveNext, and what the last step yielded in Current.
#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "platform/engine/async_operation.h"

namespace AssetManager {

class IStepRoutine;

// What a step yielded: nothing (go on next pass), a nested routine (run it
// first), an operation (wait until it reports done), or any other value
// (holds the routine for exactly one pass).
class StepValue {
 public:
  enum class Kind { Nothing, Routine, Operation, Other };

  StepValue() = default;
  static StepValue Nested(std::shared_ptr<IStepRoutine> routine) {
    StepValue v;
    v.kind_ = Kind::Routine;
    v.routine_ = std::move(routine);
    return v;
  }
  // `is_done` is asked once per pass until it answers true.
  static StepValue Operation(std::function<bool()> is_done) {
    StepValue v;
    v.kind_ = Kind::Operation;
    v.is_done_ = std::move(is_done);
    return v;
  }
  static StepValue Operation(std::shared_ptr<engine::AsyncOperation> operation) {
    return Operation([operation = std::move(operation)] { return !operation || operation->isDone(); });
  }
  static StepValue Other() {
    StepValue v;
    v.kind_ = Kind::Other;
    return v;
  }

  Kind kind() const { return kind_; }
  const std::shared_ptr<IStepRoutine>& routine() const { return routine_; }
  bool OperationDone() const { return !is_done_ || is_done_(); }

 private:
  Kind kind_ = Kind::Nothing;
  std::shared_ptr<IStepRoutine> routine_;
  std::function<bool()> is_done_;
};

class IStepRoutine {
 public:
  virtual ~IStepRoutine() = default;
  // Runs the next step; true while the routine has not ended.
  virtual bool MoveNext() = 0;
  virtual StepValue Current() const = 0;
  virtual void Reset() = 0;
};

using StepRoutinePtr = std::shared_ptr<IStepRoutine>;

}  // namespace AssetManager
