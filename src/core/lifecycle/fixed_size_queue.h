// A first-in first-out queue that never holds more than its capacity: a full
// queue drops its oldest element to take a new one. It keeps the recent
// minute averages of the frame-rate watchdog.
#pragma once

#include <deque>
#include <stdexcept>

#include "platform/console/console.h"

namespace Kesh::Engine::Diagnostics {

template <class T>
class FixedSizeQueue {
 public:
  using const_iterator = typename std::deque<T>::const_iterator;

  explicit FixedSizeQueue(int capacity) : capacity(capacity) {
    if (capacity < 0) throw std::invalid_argument("FixedSizeQueue: capacity must not be negative");
  }

  void Enqueue(T item) {
    if (capacity == 0) return;
    if (static_cast<int>(queue.size()) >= capacity) queue.pop_front();
    queue.push_back(std::move(item));
  }

  T Dequeue() {
    if (queue.empty()) {
      engine::Console::Error("The queue is empty.");
      return T{};
    }
    T item = std::move(queue.front());
    queue.pop_front();
    return item;
  }

  const T& Peek() const {
    if (queue.empty()) throw std::out_of_range("The queue is empty.");
    return queue.front();
  }

  int Count() const { return static_cast<int>(queue.size()); }
  int Capacity() const { return capacity; }

  // Oldest to newest.
  const_iterator begin() const { return queue.begin(); }
  const_iterator end() const { return queue.end(); }

 private:
  std::deque<T> queue;
  int capacity;
};

namespace FixedSizeQueueExtensions {

// Summed in float from oldest to newest, as the watchdog's threshold test expects.
inline float Average(const FixedSizeQueue<float>& queue) {
  if (queue.Count() == 0) return 0.0f;
  float sum = 0.0f;
  for (float value : queue) sum += value;
  return sum / static_cast<float>(queue.Count());
}

}  // namespace FixedSizeQueueExtensions

}  // namespace Kesh::Engine::Diagnostics
