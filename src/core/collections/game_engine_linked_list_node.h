// A node of GameEngineLinkedList: a value and its links. Its identity is
// stable, so code may hold a node to name a position for as long as the node
// stays in its list. A node that leaves its list goes to that list's cache
// and will carry another value later.
#pragma once

#include <utility>

namespace GameEngine {

template <class T>
class GameEngineLinkedList;

template <class T>
class GameEngineLinkedListNode {
 public:
  GameEngineLinkedListNode() = default;
  explicit GameEngineLinkedListNode(T value) : value_(std::move(value)) {}
  GameEngineLinkedListNode(const GameEngineLinkedListNode&) = delete;
  GameEngineLinkedListNode& operator=(const GameEngineLinkedListNode&) = delete;

  T& Value() { return value_; }
  const T& Value() const { return value_; }
  // Null at the ends of the list and for a node that is in no list.
  GameEngineLinkedListNode* Next() const { return list_ ? next_ : nullptr; }
  GameEngineLinkedListNode* Previous() const { return list_ ? previous_ : nullptr; }
  const GameEngineLinkedList<T>* List() const { return list_; }

 private:
  friend class GameEngineLinkedList<T>;
  T value_{};
  // While the node waits in a cache, `next_` chains the cache.
  GameEngineLinkedListNode* next_ = nullptr;
  GameEngineLinkedListNode* previous_ = nullptr;
  const GameEngineLinkedList<T>* list_ = nullptr;
};

}  // namespace GameEngine
