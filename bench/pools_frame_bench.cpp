// The pools' per-frame paths against the plain containers they replace:
// a frame's event drain (16 events fired and handled by 3 handlers) against a
// std::queue of new arguments and a std::list of std::function handlers; a
// task pool frame (8 tasks queued, started, finished and taken back) against
// std::list queues of new tasks; churn of a handler list (add, remove) against
// std::list. Each case reports allocations per iteration, which must be 0
// for the pooled forms once warm.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <list>
#include <memory>
#include <queue>
#include <vector>

#include "core/collections/game_engine_linked_list.h"
#include "core/event/event_pool.h"
#include "core/event/game_event_args.h"
#include "core/pool/reference_pool.h"
#include "core/pool/task_pool.h"
#include "platform/console/console.h"
#include "allocation_measure.h"
#include "ratio_reporter.h"

namespace {

// Times three workloads, each as a pooled form and a plain standard-library form of the same work.
// Every case builds its containers and handlers first and then hands one repeatable step to
// nox_bench::MeasureAllocations. The state outside that step (queues, agents, serial numbers,
// totals) carries over from one run to the next, so a step has to finish what it queued and leave
// its containers at the size it found them. The two forms of a pair count the same items, and main
// matches them by name for the closing ratios.
constexpr int kEvents = 16;
constexpr int kTasks = 8;

class TickArgs : public GameEngine::GameEventArgs {
 public:
  // Has to equal the id given to Subscribe in BM_EventDrain, which is what ties the event to its
  // handlers.
  int32_t Id() const override { return 1; }
  // Resets what a reused instance would otherwise carry over from its last event; a field added to
  // this class needs resetting here too.
  void Clear() override { value = 0; }
  int value = 0;
};

struct Sink {
  long long total = 0;
  // The cast is unchecked and holds because BM_EventDrain fires nothing but TickArgs under id 1.
  // One frame adds 0 + 1 + ... + 15 = 120 to each sink's total.
  void OnTick(engine::Object*, GameEngine::GameEventArgs& e) { total += static_cast<TickArgs&>(e).value; }
};

void BM_EventDrain(benchmark::State& state) {
  using Pool = GameEngine::EventPool<GameEngine::GameEventArgs>;
  Pool pool(GameEngine::EventPoolMode::AllowMultiHandler);
  Sink sinks[3];
  for (Sink& s : sinks) pool.Subscribe(1, Pool::Handler::Of<&Sink::OnTick>(&s));
  const auto frame = [&] {
    for (int i = 0; i < kEvents; ++i) {
      auto e = GameEngine::ReferencePool::Acquire<TickArgs>();
      e->value = i;
      // The move gives the event to the pool, so its value has to be set before this call.
      pool.Fire(nullptr, std::move(e));
    }
    pool.Update(0.016f, 0.016f);
  };
  nox_bench::MeasureAllocations(state, frame);
  benchmark::DoNotOptimize(sinks[0].total);
  // Counts events, 16 per iteration, not the 48 handler calls they lead to.
  state.SetItemsProcessed(state.iterations() * kEvents);
}
BENCHMARK(BM_EventDrain);

// The three lambdas add to one shared total, so a frame raises it by 3 * 120 = 360, where the
// pooled form adds 120 to each of three sinks.
void BM_EventDrain_plain(benchmark::State& state) {
  struct Plain {
    int value;
  };
  std::list<std::function<void(Plain&)>> handlers;
  long long total = 0;
  for (int i = 0; i < 3; ++i) handlers.emplace_back([&total](Plain& e) { total += e.value; });
  std::queue<std::unique_ptr<Plain>> queue;
  const auto frame = [&] {
    for (int i = 0; i < kEvents; ++i) queue.push(std::make_unique<Plain>(Plain{i}));
    while (!queue.empty()) {
      // The event is moved out first because pop destroys the queue's front slot. It is then freed
      // at the end of this pass, after the third handler has seen it.
      std::unique_ptr<Plain> e = std::move(queue.front());
      queue.pop();
      for (auto& h : handlers) h(*e);
    }
  };
  nox_bench::MeasureAllocations(state, frame);
  benchmark::DoNotOptimize(total);
  state.SetItemsProcessed(state.iterations() * kEvents);
}
BENCHMARK(BM_EventDrain_plain);

class BenchTask : public GameEngine::TaskBase {
 public:
  // Passes id % 3 so that the tasks carry the same spread of values the plain form uses as its
  // priority.
  void Setup(int id) { Initialize(id, "", id % 3, {}); }
};

// Finishes every task it is given by the next frame.
class BenchAgent : public GameEngine::ITaskAgent<BenchTask> {
 public:
  BenchTask* Task() const override { return task_; }
  void Initialize() override {}
  // Dereferences the task without a check, so it may run only between Start and Reset.
  void Update(float, float) override { task_->set_Done(true); }
  void Shutdown() override {}
  GameEngine::StartTaskStatus Start(BenchTask* task) override {
    task_ = task;
    return GameEngine::StartTaskStatus::CanResume;
  }
  void Reset() override { task_ = nullptr; }

 private:
  BenchTask* task_ = nullptr;
};

void BM_TaskPoolFrame(benchmark::State& state) {
  GameEngine::TaskPool<BenchTask, BenchAgent> pool;
  // One agent per task lets a single update start the whole batch.
  for (int i = 0; i < kTasks; ++i) pool.AddAgent(std::make_unique<BenchAgent>());
  int serial = 0;
  // A frame takes its eight tasks through their whole life. With fewer updates the agents would
  // still be occupied when the next eight arrive.
  const auto frame = [&] {
    for (int i = 0; i < kTasks; ++i) {
      auto task = GameEngine::ReferencePool::Acquire<BenchTask>();
      task->Setup(++serial);
      pool.AddTask(std::move(task));
    }
    pool.Update(0.016f, 0.016f);  // start all
    pool.Update(0.016f, 0.016f);  // advance: each marks its task done
    pool.Update(0.016f, 0.016f);  // take the agents back, release the tasks
  };
  nox_bench::MeasureAllocations(state, frame);
  state.SetItemsProcessed(state.iterations() * kTasks);
}
BENCHMARK(BM_TaskPoolFrame);

void BM_TaskPoolFrame_plain(benchmark::State& state) {
  struct Plain {
    int id;
    int priority;
    bool done = false;
  };
  std::list<std::unique_ptr<Plain>> waiting;
  std::list<std::unique_ptr<Plain>> working;
  int serial = 0;
  const auto frame = [&] {
    for (int i = 0; i < kTasks; ++i) {
      // Braced initializers are evaluated left to right, so the priority uses the serial already
      // incremented: the first task gets id 1 and priority 1.
      auto task = std::make_unique<Plain>(Plain{++serial, serial % 3});
      // Searches backwards from the end past lower priorities, which keeps the list in descending
      // priority and equal ones in arrival order. Ids 1 to 8 with priorities 1, 2, 0, 1, 2, 0, 1,
      // 2 end up as 2, 5, 8, 1, 4, 7, 3, 6.
      auto at = waiting.end();
      while (at != waiting.begin() && (*std::prev(at))->priority < task->priority) --at;
      waiting.insert(at, std::move(task));
    }
    while (!waiting.empty() && working.size() < kTasks) {
      // Moves the pointer into a new node instead of splicing the old one, so a task costs three
      // allocations: itself and a node in each list.
      working.push_back(std::move(waiting.front()));
      waiting.pop_front();
    }
    for (auto& t : working) t->done = true;
    // Destroys the finished tasks and leaves the list empty, so the next frame's eight fit under
    // the kTasks limit again.
    working.remove_if([](const std::unique_ptr<Plain>& t) { return t->done; });
  };
  nox_bench::MeasureAllocations(state, frame);
  state.SetItemsProcessed(state.iterations() * kTasks);
}
BENCHMARK(BM_TaskPoolFrame_plain);

void BM_ListChurn(benchmark::State& state) {
  GameEngine::GameEngineLinkedList<int> list;
  for (int i = 0; i < 64; ++i) list.AddLast(i);
  nox_bench::MeasureAllocations(state, [&] {
    // Removing before adding keeps the length between 63 and 64, so the list never grows past its
    // initial fill.
    list.RemoveFirst();
    list.AddLast(1);
  });
  benchmark::DoNotOptimize(list.Count());
}
BENCHMARK(BM_ListChurn);

void BM_ListChurn_plain(benchmark::State& state) {
  std::list<int> list;
  for (int i = 0; i < 64; ++i) list.push_back(i);
  nox_bench::MeasureAllocations(state, [&] {
    list.pop_front();
    // Allocates a node each time, as the one just popped was given back to the allocator.
    list.push_back(1);
  });
  benchmark::DoNotOptimize(list.size());
}
BENCHMARK(BM_ListChurn_plain);

}  // namespace

int main(int argc, char** argv) {
  engine::Console::SetEcho(false);
  // The first name's CPU time is divided by the second's, so a figure below 1 favours the pool. A
  // name that matches no run, for instance one filtered out, drops its line without a message.
  return nox_bench::RunWithRatios(argc, argv,
                                  {{"BM_EventDrain", "BM_EventDrain_plain"},
                                   {"BM_TaskPoolFrame", "BM_TaskPoolFrame_plain"},
                                   {"BM_ListChurn", "BM_ListChurn_plain"}});
}
