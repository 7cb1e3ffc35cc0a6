#include "platform/object/behaviour_list.h"

#include "platform/object/behaviour.h"

namespace engine {

void BehaviourList::Add(Behaviour* b) {
  if (b->*index_ >= 0) return;
  b->*index_ = static_cast<int32_t>(items_.size());
  items_.push_back(b);
}

void BehaviourList::Remove(Behaviour* b) {
  const int32_t i = b->*index_;
  if (i < 0) return;
  items_[static_cast<std::size_t>(i)] = nullptr;
  b->*index_ = -1;
  ++holes_;
  // Compacting on every removal would make tearing down a large world
  // quadratic; half the list in holes is when it pays off.
  if (holes_ * 2 > items_.size()) Sweep();
}

bool BehaviourList::Contains(const Behaviour* b) const { return b->*index_ >= 0; }

void BehaviourList::Clear() {
  for (Behaviour* b : items_) {
    if (b) b->*index_ = -1;
  }
  items_.clear();
  holes_ = 0;
}

void BehaviourList::Sweep() {
  if (walking_ > 0 || holes_ == 0) return;
  std::size_t out = 0;
  for (Behaviour* b : items_) {
    if (!b) continue;
    b->*index_ = static_cast<int32_t>(out);
    items_[out++] = b;
  }
  items_.resize(out);
  holes_ = 0;
}

}  // namespace engine
