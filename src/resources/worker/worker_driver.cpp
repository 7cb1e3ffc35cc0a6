/*
 * Runs step routines cooperatively on the caller's thread. Update walks the list once, and
 * DriverIT decides from what a routine last yielded whether it may take its next step. A routine
 * that ends or throws leaves the list without stopping the others.
 */
#include "resources/worker/worker_driver.h"

#include <exception>
#include <string>

#include "platform/console/console.h"

namespace AssetManager {

void WorkerDriver::Add(StepRoutinePtr worker) { workers_.push_back(std::move(worker)); }

bool WorkerDriver::DriverIT(const StepRoutinePtr& it) {
  if (!it) return false;
  const StepValue current = it->Current();
  switch (current.kind()) {
    case StepValue::Kind::Routine:
      // A running inner routine holds the outer one back; once the inner ends, the outer steps in
      // the same pass.
      if (DriverIT(current.routine())) return true;
      return it->MoveNext();
    case StepValue::Kind::Operation:
      if (!current.OperationDone()) return true;
      return it->MoveNext();
    case StepValue::Kind::Nothing:
    case StepValue::Kind::Other:
      break;
  }
  return it->MoveNext();
}

void WorkerDriver::Update() {
  const uint64_t releases = releases_;
  for (auto node = workers_.begin(); node != workers_.end();) {
    const auto next = std::next(node);
    StepRoutinePtr routine = *node;  // kept alive even if a step releases the list
    bool running = false;
    try {
      running = DriverIT(routine);
    } catch (const std::exception& e) {
      engine::Console::Exception(std::string("WorkerDriver: a routine failed and is dropped: ") + e.what());
    } catch (...) {
      engine::Console::Exception("WorkerDriver: a routine failed with an unknown error and is dropped");
    }
    // After a Release both `node` and `next` are dangling, so neither may be touched.
    if (releases_ != releases) return;  // the list was emptied by that step
    if (!running) workers_.erase(node);
    node = next;
  }
}

void WorkerDriver::Release() {
  workers_.clear();
  ++releases_;
}

}  // namespace AssetManager
