// A first-in first-out queue in a ring buffer that grows by doubling and never
// shrinks (Clear keeps the room): pushing and popping allocate nothing once
// the queue has been as long as it gets, unlike a deque, which frees and
// allocates blocks as its ends move.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace GameEngine {

template <class T>
class FifoQueue {
 public:
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  void Push(T value) {
    if (size_ == slots_.size()) Grow();
    slots_[(head_ + size_) & (slots_.size() - 1)] = std::move(value);
    ++size_;
  }

  // The oldest value; the queue must not be empty.
  T Pop() {
    T value = std::move(slots_[head_]);
    slots_[head_] = T{};
    head_ = (head_ + 1) & (slots_.size() - 1);
    --size_;
    return value;
  }

  void Clear() {
    while (size_ > 0) Pop();
    head_ = 0;
  }

 private:
  void Grow() {
    std::vector<T> bigger(slots_.empty() ? 8 : slots_.size() * 2);
    for (size_t i = 0; i < size_; ++i) bigger[i] = std::move(slots_[(head_ + i) & (slots_.size() - 1)]);
    slots_ = std::move(bigger);
    head_ = 0;
  }

  std::vector<T> slots_;
  size_t head_ = 0;
  size_t size_ = 0;
};

}  // namespace GameEngine
