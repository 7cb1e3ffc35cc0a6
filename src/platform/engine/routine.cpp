/*
 * Drives a coroutine from one wait to the next. Each co_await goes through an await_transform
 * overload, which records in the promise's `wait` what must happen before the routine goes on;
 * StepHandle later tests that record with Ready and resumes the coroutine when it is met. The
 * awaiters do nothing but suspend, so a routine moves only when someone steps it. A nested routine
 * is owned by the wait of the one awaiting it, and stepping the outer routine steps the inner one
 * first.
 */
#include "platform/engine/routine.h"

#include <string>
#include <utility>

#include "platform/console/console.h"
#include "platform/engine/async_operation.h"
#include "platform/engine/routine_scheduler.h"
#include "platform/engine/time.h"
#include "platform/object/callback_guard.h"

namespace engine {
namespace {

using Kind = RoutineWait::Kind;

// Under the frame loop a wait begun in a frame is not met in that same frame.
bool LaterFrame(const RoutineWait& w, RoutinePhase phase) {
  if (phase == RoutinePhase::Manual) return true;
  return phase == RoutinePhase::Frame && Time::frameCount() > w.frame;
}

bool Ready(const RoutineWait& w, RoutinePhase phase) {
  switch (w.kind) {
    case Kind::Start:
      return true;
    case Kind::NextFrame:
      return LaterFrame(w, phase);
    case Kind::Seconds:
      return LaterFrame(w, phase) && Time::timeAsDouble() >= w.due;
    case Kind::RealSeconds:
      return LaterFrame(w, phase) && Time::realtimeAsDouble() >= w.due;
    case Kind::Until:
      return LaterFrame(w, phase) && w.condition();
    case Kind::While:
      return LaterFrame(w, phase) && !w.condition();
    case Kind::EndOfFrame:
      // The serial moves on when the point begins. Awaited at serial 7, the wait is met once the
      // serial is 8; awaited during that point, it records 8 and holds until the next one.
      return phase == RoutinePhase::Manual ||
             (phase == RoutinePhase::EndOfFrame && RoutineScheduler::endOfFrameSerial() > w.serial);
    case Kind::FixedStep:
      return phase == RoutinePhase::Manual ||
             (phase == RoutinePhase::FixedStep && RoutineScheduler::fixedStepSerial() > w.serial);
    case Kind::Async:
      return LaterFrame(w, phase) && w.operation->isDone();
    case Kind::Nested:
      return false;  // stepped, not checked
  }
  return false;
}

}  // namespace

// The source is left empty, so exactly one Routine owns the coroutine frame and destroys it.
Routine::Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    Release();
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Routine::~Routine() { Release(); }

void Routine::Release() {
  if (!handle_) return;
  // Innermost first: a nested routine may refer to locals of the one awaiting it.
  handle_.promise().wait.nested = Routine();
  handle_.destroy();
  handle_ = {};
}

bool Routine::done() const { return !handle_ || handle_.done() || handle_.promise().failed; }

bool Routine::MoveNext() { return Step(RoutinePhase::Manual); }

bool Routine::Step(RoutinePhase phase) { return StepHandle(handle_, phase); }

// Returns true while the routine has more to do, whether it was resumed or is still waiting.
// Empty, finished and failed routines return false without being touched.
bool Routine::StepHandle(handle_type handle, RoutinePhase phase) {
  if (!handle || handle.done() || handle.promise().failed) return false;
  promise_type& p = handle.promise();
  RoutineWait& w = p.wait;
  if (w.kind == Kind::Nested) {
    // False means the nested routine ended, normally or by an exception. Both let the outer one
    // continue, since a nested failure is logged but not passed on.
    if (StepHandle(w.nested.handle_, phase)) return true;
    w.nested = Routine();
  } else {
    bool ready = false;
    if (!RunGuarded([&] { ready = Ready(w, phase); }, [](const char* what) {
          Console::Exception(std::string("A routine's wait condition threw; the routine ends: ") + what);
        })) {
      p.failed = true;
      return false;
    }
    if (!ready) return true;
  }
  // Cleared before resuming, because the body writes its next wait into this same record while it
  // runs; clearing afterwards would erase that wait. It also releases what the condition captured
  // and the operation.
  w.kind = Kind::Start;
  w.condition = nullptr;
  w.operation.reset();
  handle.resume();
  // The final suspend keeps a finished coroutine's frame alive, so done() and the promise can
  // still be read here.
  return !handle.done() && !p.failed;
}

void Routine::promise_type::unhandled_exception() {
  failed = true;
  // This is called while the exception is being handled, so the bare throw raises it again and
  // RunGuarded can extract its message.
  RunGuarded([] { throw; }, [](const char* what) { Console::Exception(std::string("A routine threw and ends: ") + what); });
}

// Records the frame in which the wait began, which LaterFrame compares against. The returned false
// makes the coroutine suspend.
Routine::promise_type::Awaiter Routine::promise_type::Suspend(RoutineWait::Kind kind) {
  wait.kind = kind;
  wait.frame = Time::frameCount();
  return {false};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(NextFrame) { return Suspend(Kind::NextFrame); }

Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitSeconds w) {
  // The due time is on the scaled clock: a wait of 0.5 begun at 10.0 is due at 10.5, so a frame at
  // 10.48 leaves it waiting and one at 10.51 resumes it.
  wait.due = Time::timeAsDouble() + w.seconds;
  return Suspend(Kind::Seconds);
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitRealSeconds w) {
  wait.due = Time::realtimeAsDouble() + w.seconds;
  return Suspend(Kind::RealSeconds);
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitUntil w) {
  // An empty std::function would throw when Ready calls it, so the wait is skipped and the routine
  // runs straight on.
  if (!w.condition) return {true};
  wait.condition = std::move(w.condition);
  return Suspend(Kind::Until);
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitWhile w) {
  if (!w.condition) return {true};
  wait.condition = std::move(w.condition);
  return Suspend(Kind::While);
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(EndOfFrame) {
  wait.serial = RoutineScheduler::endOfFrameSerial();
  return Suspend(Kind::EndOfFrame);
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(NextFixedStep) {
  wait.serial = RoutineScheduler::fixedStepSerial();
  return Suspend(Kind::FixedStep);
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(Routine&& nested) {
  // The nested routine runs to its first wait now; one that ends at once
  // does not hold up the caller.
  if (!StepHandle(nested.handle_, RoutinePhase::Manual)) return {true};
  // Still unfinished after its first step, so ownership moves into the wait, where later steps and
  // Release find it.
  wait.nested = std::move(nested);
  return Suspend(Kind::Nested);
}

Routine::promise_type::Awaiter Routine::promise_type::AwaitOperation(std::shared_ptr<AsyncOperation> operation) {
  if (!operation) return {true};
  // The wait shares ownership, so the operation stays alive until it is done even if nobody else
  // keeps it.
  wait.operation = std::move(operation);
  return Suspend(Kind::Async);
}

}  // namespace engine

