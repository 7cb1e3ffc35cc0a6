// An ordered list of behaviours that one frame callback walks. Removal during
// a walk only clears the entry; the list is compacted once no walk is running,
// so steady-state frames neither allocate nor shift memory. Each behaviour
// remembers its index in the list through the member pointer given here.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class Behaviour;

class BehaviourList {
 public:
  explicit BehaviourList(int32_t Behaviour::*index) : index_(index) {}

  void Add(Behaviour* b);
  void Remove(Behaviour* b);
  bool Contains(const Behaviour* b) const;

  // Calls `fn` on every entry present when the walk began and still present
  // when its turn comes. Entries added meanwhile wait for the next walk.
  template <class Fn>
  void ForEach(Fn&& fn) {
    ++walking_;
    const std::size_t n = items_.size();
    for (std::size_t i = 0; i < n; ++i) {
      if (Behaviour* b = items_[i]) fn(b);
    }
    --walking_;
    Sweep();
  }

  // Like ForEach but also takes entries added during the walk (start calls,
  // where a behaviour made in another's Start must start in the same pass).
  template <class Fn>
  void Drain(Fn&& fn) {
    ++walking_;
    for (std::size_t i = 0; i < items_.size(); ++i) {
      if (Behaviour* b = items_[i]) fn(b);
    }
    --walking_;
    Sweep();
  }

  std::size_t size() const { return items_.size() - holes_; }
  void Clear();

 private:
  void Sweep();

  int32_t Behaviour::*index_;
  std::vector<Behaviour*> items_;
  std::size_t holes_ = 0;
  int walking_ = 0;
};

}  // namespace engine
