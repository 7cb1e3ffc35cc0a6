// The process-wide recycling store of short-lived objects (queued events and
// their arguments, tasks, download records). An object is acquired instead of
// made and released instead of dropped; released objects wait, cleared, in a
// queue per class and are handed out again oldest first.
//
// Ownership is explicit: Acquire hands the caller a unique_ptr and Release
// takes it back, so an object cannot be released twice or used after its
// release by the code that released it. An object never released is simply
// freed by its owner.
//
// Locks: the class map has its own lock, each class's queue another; the only
// path holding both (ClearAll) takes the map first.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/pool/reference_collection.h"
#include "core/pool/reference_pool_info.h"
#include "core/pool/reference_type.h"

namespace GameEngine {

class ReferencePool {
 public:
  // With the flag on, the untyped operations report a class that cannot be
  // made; what they do is the same either way.
  static bool EnableStrictCheck() { return s_EnableStrictCheck.load(std::memory_order_relaxed); }
  static void set_EnableStrictCheck(bool value) { s_EnableStrictCheck.store(value, std::memory_order_relaxed); }

  // Classes that have a collection.
  static int32_t Count();
  // One record per collection, in the order the classes were first used.
  static std::vector<ReferencePoolInfo> GetAllReferencePoolInfos();
  // Drops every free object and every collection; objects in use stay with
  // their users and go to a fresh collection when released.
  static void ClearAll();

  template <class T>
  static std::unique_ptr<T> Acquire() {
    return GetReferenceCollection(ReferenceType::Of<T>())->template Acquire<T>();
  }
  // Throws GameEngineException for a null type, or when a new object is due
  // and the class cannot be made.
  static std::unique_ptr<IReference> Acquire(const ReferenceType* referenceType);

  // Into the collection of the object's own class, whatever it was acquired
  // through. Throws GameEngineException for a null reference.
  static void Release(std::unique_ptr<IReference> reference);

  template <class T>
  static void Add(int32_t count) {
    GetReferenceCollection(ReferenceType::Of<T>())->template Add<T>(count);
  }
  static void Add(const ReferenceType* referenceType, int32_t count);

  template <class T>
  static void Remove(int32_t count) {
    GetReferenceCollection(ReferenceType::Of<T>())->Remove(count);
  }
  static void Remove(const ReferenceType* referenceType, int32_t count);

  template <class T>
  static void RemoveAll() {
    GetReferenceCollection(ReferenceType::Of<T>())->RemoveAll();
  }
  static void RemoveAll(const ReferenceType* referenceType);

 private:
  static std::shared_ptr<ReferenceCollection> GetReferenceCollection(const ReferenceType* referenceType);
  // Null types fail here, before anything changes.
  static void InternalCheckReferenceType(const ReferenceType* referenceType);

  static inline std::atomic<bool> s_EnableStrictCheck{false};
};

}  // namespace GameEngine
