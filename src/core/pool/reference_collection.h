// The free objects and the counters of one pooled class. Objects wait in a
// first-in first-out queue under the collection's own lock; the counters are
// atomic, so they are exact whichever threads use the class.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "core/collections/fifo_queue.h"
#include "core/pool/reference_type.h"

namespace GameEngine {

class ReferenceCollection {
 public:
  explicit ReferenceCollection(const ::GameEngine::ReferenceType* referenceType) : m_ReferenceType(referenceType) {}
  ReferenceCollection(const ReferenceCollection&) = delete;
  ReferenceCollection& operator=(const ReferenceCollection&) = delete;

  const ::GameEngine::ReferenceType* ReferenceType() const { return m_ReferenceType; }
  int32_t UnusedReferenceCount() const { return m_UnusedReferenceCount.load(std::memory_order_relaxed); }
  int32_t UsingReferenceCount() const { return m_UsingReferenceCount.load(std::memory_order_relaxed); }
  int32_t AcquireReferenceCount() const { return m_AcquireReferenceCount.load(std::memory_order_relaxed); }
  int32_t ReleaseReferenceCount() const { return m_ReleaseReferenceCount.load(std::memory_order_relaxed); }
  int32_t AddReferenceCount() const { return m_AddReferenceCount.load(std::memory_order_relaxed); }
  int32_t RemoveReferenceCount() const { return m_RemoveReferenceCount.load(std::memory_order_relaxed); }

  // T is this collection's class.
  template <class T>
  std::unique_ptr<T> Acquire() {
    CountAcquire();
    if (std::unique_ptr<IReference> reused = TakeOldest()) return std::unique_ptr<T>(static_cast<T*>(reused.release()));
    m_AddReferenceCount.fetch_add(1, std::memory_order_relaxed);
    auto made = std::make_unique<T>();
    made->pooled_type_ = m_ReferenceType;
    return made;
  }
  // Throws GameEngineException when a new object is due and the class cannot
  // be made; the acquire and add counts stay raised.
  std::unique_ptr<IReference> Acquire();

  void Release(std::unique_ptr<IReference> reference);

  template <class T>
  void Add(int32_t count) {
    AddMade(count, [] { return std::unique_ptr<IReference>(std::make_unique<T>()); });
  }
  void Add(int32_t count);
  void Remove(int32_t count);
  void RemoveAll();

 private:
  void CountAcquire();
  std::unique_ptr<IReference> TakeOldest();
  template <class Make>
  void AddMade(int32_t count, Make make) {
    m_AddReferenceCount.fetch_add(count, std::memory_order_relaxed);
    for (int32_t i = 0; i < count; ++i) {
      std::unique_ptr<IReference> made = make();
      made->pooled_type_ = m_ReferenceType;
      Append(std::move(made));
    }
  }
  void Append(std::unique_ptr<IReference> reference);

  std::mutex m_Lock;
  FifoQueue<std::unique_ptr<IReference>> m_References;
  const ::GameEngine::ReferenceType* const m_ReferenceType;
  // The queue's length, readable without the lock.
  std::atomic<int32_t> m_UnusedReferenceCount{0};
  std::atomic<int32_t> m_UsingReferenceCount{0};
  std::atomic<int32_t> m_AcquireReferenceCount{0};
  std::atomic<int32_t> m_ReleaseReferenceCount{0};
  std::atomic<int32_t> m_AddReferenceCount{0};
  std::atomic<int32_t> m_RemoveReferenceCount{0};
};

}  // namespace GameEngine
