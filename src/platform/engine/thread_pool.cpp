/*
 * Workers sleep on wake_ until work is queued or the pool is stopping, take one item under the
 * mutex and run it unlocked. The queue, the busy count and the stop flag share that mutex, and
 * idle_ signals when nothing is queued or running.
 */
#include "platform/engine/thread_pool.h"

#include <algorithm>
#include <string>

#include "platform/console/console.h"
#include "platform/object/callback_guard.h"

namespace engine {
namespace {

constexpr std::size_t kSharedMaxThreads = 4;

}  // namespace

ThreadPool::ThreadPool(std::size_t threads) {
  // With no workers, posted work would never run and WaitIdle could block forever.
  const std::size_t n = std::max<std::size_t>(threads, 1);
  workers_.reserve(n);
  for (std::size_t i = 0; i < n; ++i) workers_.emplace_back([this] { WorkerLoop(); });
}

ThreadPool::~ThreadPool() {
  {
    std::lock_guard lock(mutex_);
    // Set under the mutex so that a worker about to sleep cannot miss the change.
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : workers_) t.join();
}

void ThreadPool::Post(std::function<void()> work) {
  if (!work) return;
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(work));
  }
  wake_.notify_one();
}

void ThreadPool::WaitIdle() {
  std::unique_lock lock(mutex_);
  // An empty queue is not enough, as the last item may still be running. Posted work must not call
  // this, since it counts as busy itself.
  idle_.wait(lock, [this] { return queue_.empty() && busy_ == 0; });
}

void ThreadPool::WorkerLoop() {
  for (;;) {
    std::function<void()> work;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) return;  // stopping, and everything posted has run
      work = std::move(queue_.front());
      queue_.pop_front();
      ++busy_;
    }
    RunGuarded(work, [](const char* what) { Console::Exception(std::string("Thread pool work threw: ") + what); });
    {
      std::lock_guard lock(mutex_);
      --busy_;
      if (queue_.empty() && busy_ == 0) idle_.notify_all();
    }
  }
}

ThreadPool& ThreadPool::Shared() {
  // hardware_concurrency may return 0, which gives 2 threads; 16 gives 4.
  static ThreadPool pool(std::clamp<std::size_t>(std::thread::hardware_concurrency(), 2, kSharedMaxThreads));
  return pool;
}

}  // namespace engine
