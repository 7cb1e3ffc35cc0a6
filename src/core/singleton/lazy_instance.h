// The storage behind the plain singleton bases: one shared instance made on
// first use, race-free (double-checked under a lock), and dropped on request.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>

template <class T>
class LazyInstance {
 public:
  // `make` runs at most once per instance, under the lock.
  template <class Make>
  std::shared_ptr<T> Get(Make&& make) {
    if (auto existing = instance_.load(std::memory_order_acquire)) return existing;
    std::lock_guard lock(create_mutex_);
    auto existing = instance_.load(std::memory_order_acquire);
    if (!existing) {
      existing = make();
      instance_.store(existing, std::memory_order_release);
    }
    return existing;
  }

  bool Exists() const { return instance_.load(std::memory_order_acquire) != nullptr; }
  void Reset() { instance_.store(nullptr, std::memory_order_release); }

 private:
  std::atomic<std::shared_ptr<T>> instance_;
  std::mutex create_mutex_;
};
