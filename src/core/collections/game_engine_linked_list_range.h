// A run of consecutive nodes of a GameEngineLinkedList: its first node and
// the node just past its end (the terminal). It stays meaningful while both
// nodes remain in the list. A value type: walking it allocates nothing.
#pragma once

#include <iterator>

#include "core/collections/game_engine_linked_list_node.h"

namespace GameEngine {

template <class T>
class GameEngineLinkedListRange {
 public:
  using Node = GameEngineLinkedListNode<T>;

  // Values from the first node up to the terminal, or the end of the list.
  class Enumerator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = T*;
    using reference = T&;

    Enumerator() = default;
    T& operator*() const { return current_->Value(); }
    T* operator->() const { return &current_->Value(); }
    Enumerator& operator++() {
      current_ = Settle(current_->Next());
      return *this;
    }
    bool operator==(const Enumerator& other) const { return current_ == other.current_; }

   private:
    friend class GameEngineLinkedListRange;
    Enumerator(Node* current, Node* terminal) : terminal_(terminal), current_(Settle(current)) {}
    Node* Settle(Node* node) const { return node == terminal_ ? nullptr : node; }
    Node* terminal_ = nullptr;
    Node* current_ = nullptr;
  };

  GameEngineLinkedListRange() = default;
  GameEngineLinkedListRange(Node* first, Node* terminal) : m_First(first), m_Terminal(terminal) {}

  bool IsValid() const { return m_First && m_Terminal && m_First != m_Terminal; }
  Node* First() const { return m_First; }
  Node* Terminal() const { return m_Terminal; }

  int Count() const {
    if (!IsValid()) return 0;
    int count = 0;
    for (Node* n = m_First; n && n != m_Terminal; n = n->Next()) ++count;
    return count;
  }

  bool Contains(const T& value) const {
    for (Node* n = m_First; n && n != m_Terminal; n = n->Next()) {
      if (n->Value() == value) return true;
    }
    return false;
  }

  Enumerator GetEnumerator() const { return begin(); }
  Enumerator begin() const { return Enumerator(m_First, m_Terminal); }
  Enumerator end() const { return Enumerator(nullptr, m_Terminal); }

 private:
  Node* m_First = nullptr;
  Node* m_Terminal = nullptr;
};

}  // namespace GameEngine
