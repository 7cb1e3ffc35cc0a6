/*
 * Checks, pass by pass, how WorkerDriver steps its routines, first with scripted routines and then
 * with an engine operation and a coroutine. Update runs one pass, and the StepValue a routine last
 * yielded decides whether it may step again. A routine that ends, throws or is null leaves the
 * list. Scripted counts its steps and writes its id to a shared log, which lets the tests state
 * the exact order across passes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

#include "resources/worker/worker_driver.h"
#include "support/console_capture.h"

namespace {

using AssetManager::IStepRoutine;
using AssetManager::StepValue;
using AssetManager::WorkerDriver;

// Yields the given values one per step, then ends; records each step it runs.
class Scripted : public IStepRoutine {
 public:
  // `log` is borrowed and may be null; when given, it must stay alive for as long as the routine
  // is stepped.
  Scripted(std::vector<StepValue> yields, std::vector<int>* log = nullptr, int id = 0)
      : yields_(std::move(yields)), log_(log), id_(id) {}
  // A script of n values takes n + 1 steps: with three values, calls one to three return true and
  // the fourth returns false. The step is counted and logged before the hook runs, so a hook that
  // throws still leaves its trace, but uses up no value.
  bool MoveNext() override {
    ++steps;
    if (log_) log_->push_back(id_);
    if (on_step) on_step(steps);
    if (next_ < yields_.size()) {
      current_ = yields_[next_++];
      return true;
    }
    // Clears the last value, so that nothing to wait on remains after the end.
    current_ = {};
    return false;
  }
  StepValue Current() const override { return current_; }
  void Reset() override {}

  int steps = 0;
  std::function<void(int)> on_step;

 private:
  std::vector<StepValue> yields_;
  std::size_t next_ = 0;
  StepValue current_;
  std::vector<int>* log_;
  int id_;
};

// Default StepValues stand for yields of nothing. With n = 0 the routine ends on its first step.
std::vector<StepValue> Nothing(int n) { return std::vector<StepValue>(n); }

// Three yields need four passes, because the end is noticed by a step of its own. The routine is
// still counted before the fourth pass and gone after it.
TEST(WorkerDriver, EachYieldOfNothingCostsOnePass) {
  WorkerDriver driver;
  auto r = std::make_shared<Scripted>(Nothing(3));
  driver.Add(r);
  for (int pass = 1; pass <= 4; ++pass) {
    EXPECT_EQ(driver.Count(), 1u) << pass;
    driver.Update();
    EXPECT_EQ(r->steps, pass);
  }
  EXPECT_EQ(driver.Count(), 0u);
}

TEST(WorkerDriver, NestedRoutineRunsFirstAndTheOuterGoesOnInThePassItEnds) {
  WorkerDriver driver;
  auto inner = std::make_shared<Scripted>(Nothing(1));  // two steps: yield, end
  auto outer = std::make_shared<Scripted>(std::vector<StepValue>{StepValue::Nested(inner)});
  driver.Add(outer);
  driver.Update();  // outer's first step yields inner
  EXPECT_EQ(outer->steps, 1);
  // The nested routine is not stepped in the pass that yielded it; its first step waits for the
  // next one.
  EXPECT_EQ(inner->steps, 0);
  driver.Update();
  EXPECT_EQ(inner->steps, 1);
  EXPECT_EQ(outer->steps, 1);
  driver.Update();  // inner ends, outer advances (and ends) in the same pass
  EXPECT_EQ(inner->steps, 2);
  EXPECT_EQ(outer->steps, 2);
  EXPECT_EQ(driver.Count(), 0u);
}

TEST(WorkerDriver, AnOperationHoldsTheRoutineUntilDoneAndOtherValuesForOnePass) {
  WorkerDriver driver;
  bool done = false;
  // The condition holds a reference to `done` and is asked again on later passes, so setting the
  // variable is enough to let the routine go on.
  auto waits = std::make_shared<Scripted>(std::vector<StepValue>{StepValue::Operation([&] { return done; })});
  auto timed = std::make_shared<Scripted>(std::vector<StepValue>{StepValue::Other()});
  driver.Add(waits);
  driver.Add(timed);
  // Both routines take their first step here. Of the five passes that follow, the first already
  // ends `timed`, while `waits` stays at one step.
  driver.Update();
  for (int frame = 0; frame < 5; ++frame) driver.Update();
  EXPECT_EQ(waits->steps, 1);
  EXPECT_EQ(timed->steps, 2);  // the timed wait held it for exactly one pass
  done = true;
  driver.Update();
  EXPECT_EQ(waits->steps, 2);
  EXPECT_EQ(driver.Count(), 0u);
}

// The routines end one after another within the second pass, so this also shows that removing one
// does not skip or reorder those behind it.
TEST(WorkerDriver, RoutinesRunInTheOrderAdded) {
  WorkerDriver driver;
  std::vector<int> log;
  for (int id = 1; id <= 3; ++id) driver.Add(std::make_shared<Scripted>(Nothing(1), &log, id));
  driver.Update();
  driver.Update();
  EXPECT_EQ(log, (std::vector<int>{1, 2, 3, 1, 2, 3}));
}

// The driver notes a node's successor before stepping it. If the first routine adds a third, the
// last one is already noted and the new node behind it is found in the same pass. If the last
// routine adds it, the noted successor is null and the pass ends there.
TEST(WorkerDriver, RoutineAddedDuringAPassIsReachedOnlyWhenASuccessorWasNoted) {
  for (bool added_by_last : {false, true}) {
    WorkerDriver driver;
    std::vector<int> log;
    auto first = std::make_shared<Scripted>(Nothing(1), &log, 1);
    auto last = std::make_shared<Scripted>(Nothing(1), &log, 2);
    (added_by_last ? last : first)->on_step = [&](int step) {
      // Adds on the first step alone, so the new id shows up once in the log.
      if (step == 1) driver.Add(std::make_shared<Scripted>(Nothing(0), &log, 3));
    };
    driver.Add(first);
    driver.Add(last);
    driver.Update();
    driver.Update();
    if (added_by_last)  // nothing was noted after the last node: its first step is in the next pass
      EXPECT_EQ(log, (std::vector<int>{1, 2, 1, 2, 3}));
    else
      EXPECT_EQ(log, (std::vector<int>{1, 2, 3, 1, 2}));
  }
}

// Release during the second step of `b` must also stop the pass under way: `c` has its turn in the
// first pass but not in the second. The test's own pointers keep the routines alive after the
// driver drops them.
TEST(WorkerDriver, ReleaseDropsEverythingEvenFromInsideAStep) {
  WorkerDriver driver;
  std::vector<int> log;
  auto a = std::make_shared<Scripted>(Nothing(5), &log, 1);
  auto b = std::make_shared<Scripted>(Nothing(5), &log, 2);
  auto c = std::make_shared<Scripted>(Nothing(5), &log, 3);
  b->on_step = [&](int step) {
    if (step == 2) driver.Release();
  };
  driver.Add(a);
  driver.Add(b);
  driver.Add(c);
  driver.Update();
  driver.Update();
  EXPECT_EQ(log, (std::vector<int>{1, 2, 3, 1, 2}));
  EXPECT_EQ(driver.Count(), 0u);
  driver.Update();
  EXPECT_EQ(log.size(), 5u);
  driver.Add(c);
  // Here `c` is dropped before any pass could reach it, so the log must not grow.
  driver.Release();  // between passes
  driver.Update();
  EXPECT_EQ(log.size(), 5u);
}

// The hook throws after the id is logged, so 1 appears once and never again. The exception must
// not leave Update, or `good` would miss its step in the first pass.
TEST(WorkerDriver, ARoutineThatThrowsIsLoggedAndRemovedAndTheOthersRun) {
  WorkerDriver driver;
  testing_support::ConsoleCapture capture;
  std::vector<int> log;
  auto bad = std::make_shared<Scripted>(Nothing(5), &log, 1);
  bad->on_step = [](int) { throw std::runtime_error("broken step"); };
  auto good = std::make_shared<Scripted>(Nothing(1), &log, 2);
  driver.Add(bad);
  driver.Add(good);
  driver.Update();
  driver.Update();
  EXPECT_EQ(log, (std::vector<int>{1, 2, 2}));
  EXPECT_EQ(capture.Count(engine::LogType::Exception, "broken step"), 1);
  EXPECT_EQ(driver.Count(), 0u);
}

TEST(WorkerDriver, NullRoutineIsRemoved) {
  WorkerDriver driver;
  driver.Add(nullptr);
  // The count is read after a pass, so the test does not settle whether Add or Update discards the
  // null.
  driver.Update();
  EXPECT_EQ(driver.Count(), 0u);
}

}  // namespace

#include "platform/engine/routine.h"
#include "resources/worker/routine_worker.h"

namespace {

// Makes completion callable from outside, so the test picks the pass in which the wait ends.
class ManualOperation : public engine::AsyncOperation {
 public:
  void Finish() { Complete(); }
};

// Counts before each wait, so after the last increment one more resume is needed to run off the
// end. The counter is a plain pointer and must outlive the routine.
engine::Routine CountTo(int* counter, int n) {
  for (int i = 0; i < n; ++i) {
    ++*counter;
    co_await engine::NextFrame{};
  }
}

TEST(WorkerDriverEngine, WaitsOnAnEngineOperationAndRunsEngineRoutines) {
  WorkerDriver driver;
  auto op = std::make_shared<ManualOperation>();
  auto waiting = std::make_shared<Scripted>(std::vector<StepValue>{StepValue::Operation(op)});
  int counter = 0;
  driver.Add(waiting);
  driver.Add(std::make_shared<AssetManager::RoutineWorker>(CountTo(&counter, 3)));
  // Five passes are more than the three counts and the final resume need, so the one routine left
  // afterwards is the one waiting on the operation.
  for (int frame = 0; frame < 5; ++frame) driver.Update();
  EXPECT_EQ(waiting->steps, 1);
  EXPECT_EQ(counter, 3);
  EXPECT_EQ(driver.Count(), 1u);
  // Finishing the operation does not step the routine by itself; the next Update does.
  op->Finish();
  driver.Update();
  EXPECT_EQ(waiting->steps, 2);
  EXPECT_EQ(driver.Count(), 0u);
}

}  // namespace
