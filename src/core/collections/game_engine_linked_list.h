// A doubly linked list that keeps the nodes it unlinks in a cache of its own
// and reuses them, oldest first, for later insertions: lists that change every
// frame (task agents, waiting tasks, event handlers) stop allocating once
// warm. The cache is chained through the spare nodes themselves, so caching
// and reusing a node allocate nothing either; it is trimmed only by
// ClearCachedNodes.
//
// The list owns every node it holds or caches, including nodes a caller
// handed in: a node that leaves the list is reused later with another value,
// so callers drop their node pointers when a node leaves. One thread only.
#pragma once

#include <cstdint>
#include <iterator>
#include <memory>
#include <span>

#include "core/collections/game_engine_exception.h"
#include "core/collections/game_engine_linked_list_node.h"

namespace GameEngine {

template <class T>
class GameEngineLinkedList {
 public:
  using Node = GameEngineLinkedListNode<T>;

  // Values front to back. A change of the list makes the next step throw.
  class Enumerator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = T*;
    using reference = T&;

    Enumerator() = default;
    T& operator*() const { return node_->Value(); }
    T* operator->() const { return &node_->Value(); }
    Enumerator& operator++() {
      if (list_->version_ != version_) throw GameEngineException("Linked list was changed during enumeration.");
      node_ = node_->Next();
      return *this;
    }
    bool operator==(const Enumerator& other) const { return node_ == other.node_; }

   private:
    friend class GameEngineLinkedList;
    Enumerator(const GameEngineLinkedList* list, Node* node) : list_(list), node_(node), version_(list->version_) {}
    const GameEngineLinkedList* list_ = nullptr;
    Node* node_ = nullptr;
    uint64_t version_ = 0;
  };

  GameEngineLinkedList() = default;
  GameEngineLinkedList(const GameEngineLinkedList&) = delete;
  GameEngineLinkedList& operator=(const GameEngineLinkedList&) = delete;
  ~GameEngineLinkedList() {
    DeleteChain(first_, [](Node* n) { return n->next_; });
    ClearCachedNodes();
  }

  int Count() const { return count_; }
  int CachedNodeCount() const { return cached_count_; }
  Node* First() const { return first_; }
  Node* Last() const { return last_; }
  static constexpr bool IsReadOnly() { return false; }
  static constexpr bool IsSynchronized() { return false; }

  Node* AddAfter(Node* node, T value) {
    RequireMember(node);
    return LinkAfter(node, Acquire(std::move(value)));
  }
  Node* AddBefore(Node* node, T value) {
    RequireMember(node);
    return LinkBefore(node, Acquire(std::move(value)));
  }
  Node* AddFirst(T value) { return LinkBefore(first_, Acquire(std::move(value))); }
  Node* AddLast(T value) { return LinkAfter(last_, Acquire(std::move(value))); }
  void Add(T value) { AddLast(std::move(value)); }

  // The caller's detached node; the list owns it from now on.
  Node* AddAfter(Node* node, std::unique_ptr<Node> newNode) {
    RequireMember(node);
    return LinkAfter(node, Adopt(std::move(newNode)));
  }
  Node* AddBefore(Node* node, std::unique_ptr<Node> newNode) {
    RequireMember(node);
    return LinkBefore(node, Adopt(std::move(newNode)));
  }
  Node* AddFirst(std::unique_ptr<Node> node) { return LinkBefore(first_, Adopt(std::move(node))); }
  Node* AddLast(std::unique_ptr<Node> node) { return LinkAfter(last_, Adopt(std::move(node))); }

  void Clear() {
    for (Node* n = first_; n;) {
      Node* next = n->next_;
      Cache(n);
      n = next;
    }
    first_ = last_ = nullptr;
    count_ = 0;
    ++version_;
  }

  void ClearCachedNodes() {
    DeleteChain(cache_first_, [](Node* n) { return n->next_; });
    cache_first_ = cache_last_ = nullptr;
    cached_count_ = 0;
  }

  bool Contains(const T& value) const { return Find(value) != nullptr; }
  Node* Find(const T& value) const {
    for (Node* n = first_; n; n = n->next_) {
      if (n->value_ == value) return n;
    }
    return nullptr;
  }
  Node* FindLast(const T& value) const {
    for (Node* n = last_; n; n = n->previous_) {
      if (n->value_ == value) return n;
    }
    return nullptr;
  }

  void CopyTo(std::span<T> array, int index) const {
    if (index < 0 || static_cast<size_t>(index) > array.size() || array.size() - static_cast<size_t>(index) < static_cast<size_t>(count_)) {
      throw GameEngineException("Array is too small to copy the linked list into.");
    }
    for (Node* n = first_; n; n = n->next_) array[static_cast<size_t>(index++)] = n->value_;
  }

  bool Remove(const T& value) {
    Node* node = Find(value);
    if (!node) return false;
    Unlink(node);
    return true;
  }
  void Remove(Node* node) {
    if (!node) return;
    RequireMember(node);
    Unlink(node);
  }
  void RemoveFirst() {
    if (!first_) throw GameEngineException("Linked list is empty.");
    Unlink(first_);
  }
  void RemoveLast() {
    if (!last_) throw GameEngineException("Linked list is empty.");
    Unlink(last_);
  }

  Enumerator GetEnumerator() const { return begin(); }
  Enumerator begin() const { return Enumerator(this, first_); }
  Enumerator end() const { return Enumerator(this, nullptr); }

 private:
  template <class NextOf>
  static void DeleteChain(Node* n, NextOf next_of) {
    while (n) {
      Node* next = next_of(n);
      delete n;
      n = next;
    }
  }

  void RequireMember(const Node* node) const {
    if (!node || node->list_ != this) throw GameEngineException("Linked list node does not belong to this list.");
  }

  Node* Acquire(T value) {
    Node* node = cache_first_;
    if (node) {
      cache_first_ = node->next_;
      if (!cache_first_) cache_last_ = nullptr;
      --cached_count_;
      node->next_ = nullptr;
      node->value_ = std::move(value);
      return node;
    }
    return new Node(std::move(value));
  }

  static Node* Adopt(std::unique_ptr<Node> node) {
    if (!node) throw GameEngineException("Linked list node is invalid.");
    if (node->list_) throw GameEngineException("Linked list node already belongs to a list.");
    return node.release();
  }

  // `after` null links at the front.
  Node* LinkAfter(Node* after, Node* node) {
    node->list_ = this;
    node->previous_ = after;
    node->next_ = after ? after->next_ : first_;
    if (node->next_) {
      node->next_->previous_ = node;
    } else {
      last_ = node;
    }
    if (after) {
      after->next_ = node;
    } else {
      first_ = node;
    }
    ++count_;
    ++version_;
    return node;
  }
  // `before` null links at the back.
  Node* LinkBefore(Node* before, Node* node) { return LinkAfter(before ? before->previous_ : last_, node); }

  void Unlink(Node* node) {
    if (node->previous_) {
      node->previous_->next_ = node->next_;
    } else {
      first_ = node->next_;
    }
    if (node->next_) {
      node->next_->previous_ = node->previous_;
    } else {
      last_ = node->previous_;
    }
    --count_;
    ++version_;
    Cache(node);
  }

  void Cache(Node* node) {
    node->value_ = T{};
    node->list_ = nullptr;
    node->previous_ = nullptr;
    node->next_ = nullptr;
    if (cache_last_) {
      cache_last_->next_ = node;
    } else {
      cache_first_ = node;
    }
    cache_last_ = node;
    ++cached_count_;
  }

  Node* first_ = nullptr;
  Node* last_ = nullptr;
  int count_ = 0;
  uint64_t version_ = 0;
  Node* cache_first_ = nullptr;
  Node* cache_last_ = nullptr;
  int cached_count_ = 0;
};

}  // namespace GameEngine
