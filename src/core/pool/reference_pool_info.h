// A snapshot of one pooled class's collection, for statistics.
#pragma once

#include <cstdint>

#include "core/pool/reference_type.h"

namespace GameEngine {

// Holds plain copies of a collection's counters, so a record does not change while the pool goes
// on working. It has no setters; ReferencePool::GetAllReferencePoolInfos fills it through the
// constructor.
class ReferencePoolInfo {
 public:
  // Six neighbouring parameters share one type, so swapped arguments still compile. The order is
  // unused, using, acquire, release, add, remove, and the caller must match it.
  ReferencePoolInfo(const ReferenceType* type, int32_t unusedReferenceCount, int32_t usingReferenceCount,
                    int32_t acquireReferenceCount, int32_t releaseReferenceCount, int32_t addReferenceCount,
                    int32_t removeReferenceCount)
      : m_Type(type),
        m_UnusedReferenceCount(unusedReferenceCount),
        m_UsingReferenceCount(usingReferenceCount),
        m_AcquireReferenceCount(acquireReferenceCount),
        m_ReleaseReferenceCount(releaseReferenceCount),
        m_AddReferenceCount(addReferenceCount),
        m_RemoveReferenceCount(removeReferenceCount) {}

  const ReferenceType* type() const { return m_Type; }
  int32_t UnusedReferenceCount() const { return m_UnusedReferenceCount; }
  int32_t UsingReferenceCount() const { return m_UsingReferenceCount; }
  int32_t AcquireReferenceCount() const { return m_AcquireReferenceCount; }
  int32_t ReleaseReferenceCount() const { return m_ReleaseReferenceCount; }
  int32_t AddReferenceCount() const { return m_AddReferenceCount; }
  int32_t RemoveReferenceCount() const { return m_RemoveReferenceCount; }

 private:
  // Not owned: the descriptor belongs to the type registry, which never erases one, so it outlasts
  // a ClearAll.
  const ReferenceType* m_Type;
  int32_t m_UnusedReferenceCount;
  int32_t m_UsingReferenceCount;
  int32_t m_AcquireReferenceCount;
  int32_t m_ReleaseReferenceCount;
  int32_t m_AddReferenceCount;
  int32_t m_RemoveReferenceCount;
};

}  // namespace GameEngine
