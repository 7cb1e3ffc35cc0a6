/*
 * Checks at which point of a frame a routine resumes, what stops it and when its coroutine frame
 * is destroyed. Host callbacks and routines write into one shared trace as "what@frame", so a
 * single list comparison proves both order and frame number. Most of the tests use a fixture that
 * empties the trace and starts routines on a host object, then drive time with Engine::Tick. The
 * last two step a routine by hand with MoveNext, without a scheduler.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/async_operation.h"
#include "platform/engine/engine.h"
#include "platform/engine/routine.h"
#include "platform/engine/routine_scheduler.h"
#include "platform/engine/time.h"
#include "platform/object/behaviour.h"
#include "platform/object/scene_object.h"
#include "support/console_capture.h"
#include "support/engine_fixture.h"

namespace {

using engine::Engine;
using engine::Routine;
using engine::SceneObject;
using engine::Time;

// The routines are free functions and cannot reach the fixture, so the trace is a function-local
// static. It outlives each test and has to be cleared in SetUp.
std::vector<std::string>& Trace() {
  static std::vector<std::string> trace;
  return trace;
}

// The frame number is read at the moment of the call: an Update during frame 2 becomes "Update@2".
void Note(const std::string& what) { Trace().push_back(what + "@" + std::to_string(Time::frameCount())); }

// Marks the frame's phases so tests can see where a routine resumed.
class Host : public engine::Behaviour {
 protected:
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
};

// Counts the routine frames whose locals were destroyed.
struct Guard {
  int* count;
  // Runs when the coroutine frame goes, whether the routine finished or was dropped in the middle
  // of a wait. The counter must outlive the routine.
  ~Guard() { ++*count; }
};

// Lifts these members into the public section, so a test decides for itself when the operation
// advances and ends.
class Op : public engine::AsyncOperation {
 public:
  using AsyncOperation::Complete;
  using AsyncOperation::SetProgress;
};

class Routines : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Trace().clear();
    // A step this long is not reached by the short ticks below, which keeps FixedUpdate out of the
    // expected traces. The fixed step test sets its own value.
    Time::set_fixedDeltaTime(1000.0f);
    object_ = SceneObject::Create("host");
    host_ = object_->AddComponent<Host>();
  }
  // Frame 1 without any routine, then the trace starts empty.
  void FirstFrame() {
    // This uses up frame 1, so the first tick a test makes itself is frame 2.
    Engine::Tick(0.01f);
    Trace().clear();
  }
  // Empties the trace as it returns it, so each check sees only what happened since the previous
  // one.
  static std::vector<std::string> Take() { return std::exchange(Trace(), {}); }
  SceneObject* object_ = nullptr;
  Host* host_ = nullptr;
};

using Calls = std::vector<std::string>;

Routine WaitFrames(int n) {
  Note("begin");
  for (int i = 0; i < n; ++i) co_await engine::NextFrame{};
  Note("end");
}

TEST_F(Routines, NextFrameResumesAfterUpdateBeforeLateUpdate) {
  FirstFrame();
  // Two waits: the start in frame 1 reaches the first, frame 2 resumes and waits again, and frame
  // 3 reaches the end.
  host_->StartRoutine(WaitFrames(2));
  EXPECT_EQ(Take(), (Calls{"begin@1"})) << "runs to its first wait at once";
  Engine::Tick(0.01f);
  Engine::Tick(0.01f);
  EXPECT_EQ(Take(), (Calls{"Update@2", "LateUpdate@2", "Update@3", "end@3", "LateUpdate@3"}));
}

Routine Timed(float scaled, float real) {
  co_await engine::WaitSeconds{scaled};
  Note("scaled");
  co_await engine::WaitRealSeconds{real};
  Note("real");
}

TEST_F(Routines, TimedWaitsUseScaledAndRealTime) {
  FirstFrame();
  host_->StartRoutine(Timed(0.5f, 0.02f));
  // Scaled time gains 0.25 in frame 2, nothing in frame 3 while the scale is 0, and 0.25 in frame
  // 4, which makes the 0.5 waited for.
  Engine::Tick(0.25f);
  Time::set_timeScale(0.0f);
  Engine::Tick(1.0f);
  EXPECT_EQ(Take(), (Calls{"Update@2", "LateUpdate@2", "Update@3", "LateUpdate@3"})) << "frozen";
  Time::set_timeScale(1.0f);
  Engine::Tick(0.25f);
  EXPECT_EQ(Take(), (Calls{"Update@4", "scaled@4", "LateUpdate@4"}));

  Time::set_timeScale(0.0f);  // real time goes on regardless
  Engine::Tick(0.0f);
  EXPECT_EQ(Take(), (Calls{"Update@5", "LateUpdate@5"}));
  // The real wait of 20 ms began in frame 4. Sleeping 30 ms gets past it, although both ticks pass
  // a delta of zero.
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  Engine::Tick(0.0f);
  EXPECT_EQ(Take(), (Calls{"Update@6", "real@6", "LateUpdate@6"}));
}

// The lambdas hold pointers, so each check reads the caller's current value. Both flags must
// outlive the routine.
Routine Conditions(const bool* go, const bool* hold) {
  co_await engine::WaitUntil{[go] { return *go; }};
  Note("until");
  co_await engine::WaitWhile{[hold] { return *hold; }};
  Note("while");
}

TEST_F(Routines, ConditionWaitsAreCheckedEachFrame) {
  bool go = true;  // already true: still waits for the next frame
  bool hold = true;
  FirstFrame();
  host_->StartRoutine(Conditions(&go, &hold));
  Engine::Tick(0.01f);
  Engine::Tick(0.01f);
  hold = false;
  Engine::Tick(0.01f);
  EXPECT_EQ(Take(), (Calls{"Update@2", "until@2", "LateUpdate@2", "Update@3", "LateUpdate@3", "Update@4",
                           "while@4", "LateUpdate@4"}));
}

Routine EndOfFrames() {
  co_await engine::EndOfFrame{};
  Note("end of frame");
  co_await engine::EndOfFrame{};
  Note("end of next frame");
}

TEST_F(Routines, EndOfFrameResumesAfterLateUpdate) {
  FirstFrame();
  SceneObject::Create("late")->AddComponent<Host>();  // starts in frame 2
  // Two hosts are updated per frame, so the trace shows that the routine waits for every
  // LateUpdate, not just its owner's. The second wait starts at the end of frame 2 and must not be
  // met until frame 3.
  host_->StartRoutine(EndOfFrames());
  Engine::Tick(0.01f);
  Engine::Tick(0.01f);
  EXPECT_EQ(Take(), (Calls{"Update@2", "Update@2", "LateUpdate@2", "LateUpdate@2", "end of frame@2", "Update@3",
                           "Update@3", "LateUpdate@3", "LateUpdate@3", "end of next frame@3"}));
}

Routine FixedSteps() {
  co_await engine::NextFixedStep{};
  Note("fixed");
  co_await engine::NextFixedStep{};
  Note("fixed again");
}

TEST_F(Routines, NextFixedStepResumesAfterTheNextFixedUpdate) {
  // The ticks bring the time to 0.01, 0.02, 0.03 and 0.07. Steps of 0.02 therefore fall once in
  // frame 2, not in frame 3, and twice in frame 4, where the routine resumes between the two.
  Time::set_fixedDeltaTime(0.02f);
  Engine::Tick(0.01f);
  Trace().clear();
  host_->StartRoutine(FixedSteps());
  Engine::Tick(0.01f);  // one fixed step
  Engine::Tick(0.01f);  // none
  Engine::Tick(0.04f);  // two
  EXPECT_EQ(Take(), (Calls{"FixedUpdate@2", "fixed@2", "Update@2", "LateUpdate@2", "Update@3", "LateUpdate@3",
                           "FixedUpdate@4", "fixed again@4", "FixedUpdate@4", "Update@4", "LateUpdate@4"}));
}

Routine Child(int* destroyed) {
  Guard g{destroyed};
  Note("child begin");
  co_await engine::NextFrame{};
  Note("child end");
}

Routine Instant() {
  Note("instant");
  co_return;
}

Routine Parent(int* destroyed) {
  Note("parent begin");
  // Instant never suspends, so the parent goes straight on to Child within the same call.
  co_await Instant();
  co_await Child(destroyed);
  Note("parent end");
}

TEST_F(Routines, NestedRoutineRunsToItsEndFirst) {
  int destroyed = 0;
  FirstFrame();
  host_->StartRoutine(Parent(&destroyed));
  EXPECT_EQ(Take(), (Calls{"parent begin@1", "instant@1", "child begin@1"}));
  // The child's end resumes the parent in the same frame; nesting costs no extra frame.
  Engine::Tick(0.01f);
  EXPECT_EQ(Take(), (Calls{"Update@2", "child end@2", "parent end@2", "LateUpdate@2"}));
  EXPECT_EQ(destroyed, 1);
}

// The shared pointer is taken by value, so the coroutine frame keeps the operation alive while it
// waits.
Routine AwaitOp(std::shared_ptr<Op> op) {
  co_await op;
  Note("loaded " + std::to_string(op->progress()));
}

TEST_F(Routines, AsyncOperationResumesTheFrameAfterItIsDone) {
  auto op = std::make_shared<Op>();
  int callbacks = 0;
  op->AddCompletedCallback([&](engine::AsyncOperation& o) {
    EXPECT_TRUE(o.isDone());
    ++callbacks;
  });
  FirstFrame();
  host_->StartRoutine(AwaitOp(op));
  op->SetProgress(0.5f);
  Engine::Tick(0.01f);
  // Completing between ticks wakes nobody by itself; the routine goes on in frame 3. It then sees
  // progress 1, not the 0.5 set earlier.
  op->Complete();
  op->Complete();  // once only
  EXPECT_EQ(callbacks, 1);
  op->AddCompletedCallback([&](engine::AsyncOperation&) { ++callbacks; });  // already done: at once
  EXPECT_EQ(callbacks, 2);
  Engine::Tick(0.01f);
  EXPECT_EQ(Take(), (Calls{"Update@2", "LateUpdate@2", "Update@3", "loaded 1.000000@3", "LateUpdate@3"}));
}

// Never returns, so its Guard can only fire when something outside destroys the frame.
Routine Forever(int* steps, int* destroyed) {
  Guard g{destroyed};
  for (;;) {
    ++*steps;
    co_await engine::NextFrame{};
  }
}

TEST_F(Routines, StoppingByRefByOwnerDeactivationAndDestroyButNotByDisabling) {
  int steps = 0;
  int destroyed = 0;
  auto ref = host_->StartRoutine(Forever(&steps, &destroyed));
  auto other = host_->StartRoutine(Forever(&steps, &destroyed));
  host_->StopRoutine(ref);
  EXPECT_EQ(destroyed, 1) << "a stopped routine's frame is destroyed";
  EXPECT_FALSE(engine::RoutineScheduler::Get().IsRunning(ref));

  host_->set_enabled(false);
  // Each start ran at once to its first wait, making two steps. Only the routine that was not
  // stopped adds the third.
  Engine::Tick(0.01f);
  EXPECT_EQ(steps, 3) << "disabling leaves routines running";
  host_->set_enabled(true);

  object_->SetActive(false);
  EXPECT_EQ(destroyed, 2) << "deactivation stops them";
  EXPECT_FALSE(engine::RoutineScheduler::Get().IsRunning(other));
  object_->SetActive(true);

  // The count of destroyed frames goes on from 2: StopAllRoutines adds two, and destroying the
  // object adds the last, making 5.
  host_->StartRoutine(Forever(&steps, &destroyed));
  host_->StartRoutine(Forever(&steps, &destroyed));
  host_->StopAllRoutines();
  EXPECT_EQ(destroyed, 4);

  host_->StartRoutine(Forever(&steps, &destroyed));
  engine::Object::DestroyImmediate(object_);
  EXPECT_EQ(destroyed, 5);
  EXPECT_EQ(engine::RoutineScheduler::Get().size(), 0u);
}

Routine StopsItself(engine::Behaviour* owner, int* destroyed) {
  Guard g{destroyed};
  co_await engine::NextFrame{};
  // A coroutine may only be destroyed while suspended, so the stop has to wait for the next
  // co_await.
  owner->StopAllRoutines();  // its own frame goes once it has suspended
  co_await engine::NextFrame{};
  ADD_FAILURE() << "resumed after being stopped";
}

Routine Throws() {
  // Waiting first makes the exception surface inside a tick rather than inside StartRoutine.
  co_await engine::NextFrame{};
  throw std::runtime_error("routine broke");
}

TEST_F(Routines, SelfStopAndThrowingRoutinesEndCleanly) {
  testing_support::ConsoleCapture console;
  int destroyed = 0;
  int steps = 0;
  host_->StartRoutine(StopsItself(host_, &destroyed));
  host_->StartRoutine(Forever(&steps, &destroyed));
  // This one has another owner, so the StopAllRoutines on host_ cannot remove it before it throws.
  SceneObject::Create("other")->AddComponent<Host>()->StartRoutine(Throws());
  Engine::Tick(0.01f);
  Engine::Tick(0.01f);
  EXPECT_EQ(destroyed, 2) << "StopAllRoutines stopped the forever routine too";
  EXPECT_EQ(console.Count(engine::LogType::Exception, "routine broke"), 1);
  EXPECT_EQ(engine::RoutineScheduler::Get().size(), 0u);
}

TEST_F(Routines, InactiveObjectRefusesToStartARoutine) {
  testing_support::ConsoleCapture console;
  object_->SetActive(false);
  int steps = 0;
  int destroyed = 0;
  // Calling Forever already creates the coroutine, but its body does not begin until it is
  // started, so the refusal leaves steps at 0.
  EXPECT_FALSE(host_->StartRoutine(Forever(&steps, &destroyed)));
  EXPECT_EQ(steps, 0) << "the refused routine never runs";
  EXPECT_EQ(console.Count(engine::LogType::Warning, "Routine couldn't be started"), 1);
}

Routine Polls(int* steps) {
  co_await engine::NextFrame{};
  ++*steps;
  co_await engine::EndOfFrame{};
  ++*steps;
  co_await engine::NextFixedStep{};
  ++*steps;
}

Routine Outer(int* steps, std::shared_ptr<Op> op) {
  co_await Polls(steps);
  co_await op;
  ++*steps;
}

TEST(RoutineByHand, MoveNextStepsNestedRoutinesFirstAndChecksOperations) {
  int steps = 0;
  auto op = std::make_shared<Op>();
  Routine r = Outer(&steps, op);
  EXPECT_FALSE(r.done());
  // The first call stops at the first wait in Polls, and the next three each pass one of its
  // waits. The fourth also moves Outer on to the operation, where the fifth stays because it is
  // not done. MoveNext returns true as long as the routine is unfinished.
  const int expected_steps[] = {0, 1, 2, 3, 3};  // after each MoveNext
  for (int expected : expected_steps) {
    EXPECT_TRUE(r.MoveNext());
    EXPECT_EQ(steps, expected);
  }
  op->Complete();
  EXPECT_FALSE(r.MoveNext());
  EXPECT_EQ(steps, 4);
  EXPECT_TRUE(r.done());
  EXPECT_FALSE(r.MoveNext());
  EXPECT_FALSE(Routine().MoveNext());
}

TEST(RoutineByHand, DroppingAnUnfinishedRoutineDestroysNestedFramesToo) {
  int destroyed = 0;
  {
    // The Guard lives in the child, so a count of 1 proves that dropping the parent destroyed the
    // nested frame.
    Routine r = Parent(&destroyed);
    EXPECT_TRUE(r.MoveNext());  // now inside the child
  }
  EXPECT_EQ(destroyed, 1);
}

}  // namespace
