/*
 * Recycles objects of one class: Release resets an object and queues it, and Acquire takes one
 * from the queue or creates one when it is empty. The lock covers the queue, while Clear on
 * release and Create in Acquire run outside it. The counters are separate relaxed atomics, so a
 * reader may see them in the middle of a change.
 */
#include "core/pool/reference_collection.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace GameEngine {

void ReferenceCollection::CountAcquire() {
  m_UsingReferenceCount.fetch_add(1, std::memory_order_relaxed);
  m_AcquireReferenceCount.fetch_add(1, std::memory_order_relaxed);
}

std::unique_ptr<IReference> ReferenceCollection::TakeOldest() {
  std::lock_guard<std::mutex> lock(m_Lock);
  if (m_References.empty()) return nullptr;
  m_UnusedReferenceCount.fetch_sub(1, std::memory_order_relaxed);
  return m_References.Pop();
}

void ReferenceCollection::Append(std::unique_ptr<IReference> reference) {
  std::lock_guard<std::mutex> lock(m_Lock);
  m_References.Push(std::move(reference));
  m_UnusedReferenceCount.fetch_add(1, std::memory_order_relaxed);
}

std::unique_ptr<IReference> ReferenceCollection::Acquire() {
  CountAcquire();
  if (std::unique_ptr<IReference> reused = TakeOldest()) return reused;
  m_AddReferenceCount.fetch_add(1, std::memory_order_relaxed);
  std::unique_ptr<IReference> made = m_ReferenceType->Create();
  made->pooled_type_ = m_ReferenceType;
  return made;
}

void ReferenceCollection::Release(std::unique_ptr<IReference> reference) {
  // Must come before Append: once queued, the object can be taken by another thread at any moment.
  reference->Clear();
  Append(std::move(reference));
  m_ReleaseReferenceCount.fetch_add(1, std::memory_order_relaxed);
  m_UsingReferenceCount.fetch_sub(1, std::memory_order_relaxed);
}

void ReferenceCollection::Add(int32_t count) {
  AddMade(count, [this] { return m_ReferenceType->Create(); });
}

void ReferenceCollection::Remove(int32_t count) {
  // Dropped objects are freed after the lock is let go.
  std::vector<std::unique_ptr<IReference>> dropped;
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    // With 4 objects queued, a count of 10 removes 4 and a count of -3 removes none. The negative
    // case is raised to 0 before the cast, which would otherwise turn it into a huge size.
    const auto n = static_cast<int32_t>(std::min<size_t>(static_cast<size_t>(std::max(count, 0)), m_References.size()));
    m_RemoveReferenceCount.fetch_add(n, std::memory_order_relaxed);
    dropped.reserve(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) dropped.push_back(m_References.Pop());
    m_UnusedReferenceCount.fetch_sub(n, std::memory_order_relaxed);
  }
}

// Remove cuts the count down to the queue's size, so the largest value empties it.
void ReferenceCollection::RemoveAll() { Remove(INT32_MAX); }

}  // namespace GameEngine
