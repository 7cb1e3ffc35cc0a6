// A map from a key to an ordered run of values. All runs live in one pooled
// linked list, each followed by a sentinel node that holds no value, so adding
// and removing values reuses the list's nodes; a key's values are found with
// one map lookup and walked in place. A key is present exactly while it has
// at least one value, and runs of different keys never interleave.
#pragma once

#include <unordered_map>
#include <utility>

#include "core/collections/game_engine_linked_list.h"
#include "core/collections/game_engine_linked_list_range.h"

namespace GameEngine {

template <class TKey, class TValue>
class GameEngineMultiDictionary {
 public:
  using Range = GameEngineLinkedListRange<TValue>;
  using Map = std::unordered_map<TKey, Range>;
  using Enumerator = typename Map::const_iterator;

  int Count() const { return static_cast<int>(m_Dictionary.size()); }

  // An empty, not valid range when the key is absent.
  Range operator[](const TKey& key) const {
    Range range;
    TryGetValue(key, range);
    return range;
  }
  Range Item(const TKey& key) const { return (*this)[key]; }

  bool Contains(const TKey& key) const { return m_Dictionary.contains(key); }
  bool Contains(const TKey& key, const TValue& value) const {
    const auto it = m_Dictionary.find(key);
    return it != m_Dictionary.end() && it->second.Contains(value);
  }

  bool TryGetValue(const TKey& key, Range& range) const {
    const auto it = m_Dictionary.find(key);
    if (it == m_Dictionary.end()) return false;
    range = it->second;
    return true;
  }

  void Add(const TKey& key, TValue value) {
    const auto it = m_Dictionary.find(key);
    if (it != m_Dictionary.end()) {
      m_LinkedList.AddBefore(it->second.Terminal(), std::move(value));
      return;
    }
    auto* first = m_LinkedList.AddLast(std::move(value));
    auto* terminal = m_LinkedList.AddLast(TValue{});
    m_Dictionary.emplace(key, Range(first, terminal));
  }

  bool Remove(const TKey& key, const TValue& value) {
    const auto it = m_Dictionary.find(key);
    if (it == m_Dictionary.end() || !it->second.First()) return false;
    Range& range = it->second;
    for (auto* node = range.First(); node && node != range.Terminal(); node = node->Next()) {
      if (!(node->Value() == value)) continue;
      if (node == range.First()) {
        auto* next = node->Next();
        if (next == range.Terminal()) {
          m_LinkedList.Remove(next);
          m_Dictionary.erase(it);
        } else {
          range = Range(next, range.Terminal());
        }
      }
      m_LinkedList.Remove(node);
      return true;
    }
    return false;
  }

  bool RemoveAll(const TKey& key) {
    const auto it = m_Dictionary.find(key);
    if (it == m_Dictionary.end()) return false;
    const Range range = it->second;
    m_Dictionary.erase(it);
    for (auto* node = range.First(); node;) {
      auto* next = node->Next();
      m_LinkedList.Remove(node);
      if (node == range.Terminal()) break;
      node = next;
    }
    return true;
  }

  void Clear() {
    m_Dictionary.clear();
    m_LinkedList.Clear();
  }

  // (key, range) pairs in no particular order.
  Enumerator GetEnumerator() const { return begin(); }
  Enumerator begin() const { return m_Dictionary.begin(); }
  Enumerator end() const { return m_Dictionary.end(); }

  // The shared list (for its node counts).
  const GameEngineLinkedList<TValue>& LinkedList() const { return m_LinkedList; }

 private:
  GameEngineLinkedList<TValue> m_LinkedList;
  Map m_Dictionary;
};

}  // namespace GameEngine
