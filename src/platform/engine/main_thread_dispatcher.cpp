/*
 * Post appends work to a queue under a mutex, and Drain takes the whole queue in one swap and runs
 * it in posting order on the thread that calls it. The mutex covers the queue and the main
 * thread's identity, while `running` is used outside it, so Drain must be called from one thread
 * at a time and not from posted work.
 */
#include "platform/engine/main_thread_dispatcher.h"

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/console/console.h"
#include "platform/object/callback_guard.h"

namespace engine {
namespace {

struct DispatchState {
  std::mutex mutex;
  std::vector<std::function<void()>> queue;
  std::vector<std::function<void()>> running;  // swapped with `queue`, keeps its capacity
  std::thread::id main_thread;
  bool initialized = false;
};

DispatchState& State() {
  static DispatchState state;
  return state;
}

}  // namespace

void MainThreadDispatcher::Initialize() {
  DispatchState& s = State();
  std::lock_guard lock(s.mutex);
  s.main_thread = std::this_thread::get_id();
  s.initialized = true;
}

bool MainThreadDispatcher::IsMainThread() {
  DispatchState& s = State();
  std::lock_guard lock(s.mutex);
  // Before Initialize or the first Drain this is false on every thread.
  return s.initialized && s.main_thread == std::this_thread::get_id();
}

void MainThreadDispatcher::Post(std::function<void()> work) {
  if (!work) return;
  DispatchState& s = State();
  std::lock_guard lock(s.mutex);
  s.queue.push_back(std::move(work));
}

void MainThreadDispatcher::Drain() {
  DispatchState& s = State();
  {
    std::lock_guard lock(s.mutex);
    if (!s.initialized) {
      s.main_thread = std::this_thread::get_id();
      s.initialized = true;
    }
    // The work runs with the lock released, because std::mutex is not recursive and work that
    // calls Post would otherwise deadlock.
    s.running.swap(s.queue);
  }
  for (auto& work : s.running) {
    RunGuarded(work, [](const char* what) {
      Console::Exception(std::string("Work posted to the main thread threw: ") + what);
    });
  }
  s.running.clear();
}

std::size_t MainThreadDispatcher::pending() {
  DispatchState& s = State();
  std::lock_guard lock(s.mutex);
  return s.queue.size();
}

void MainThreadDispatcher::Clear() {
  // Declared outside the locked block so that the dropped functions are destroyed after the
  // unlock; destructors of what they captured may then call Post.
  std::vector<std::function<void()>> dropped;
  DispatchState& s = State();
  {
    std::lock_guard lock(s.mutex);
    dropped.swap(s.queue);
  }
}

}  // namespace engine
