/*
 * Routes every pool operation to the collection of one class, which GetReferenceCollection makes
 * on first use. The map's lock is held only for that lookup; the shared_ptr it returns lets the
 * rest run under the collection's own lock, so classes do not wait for each other's queues.
 * Untyped calls check the type first, so a null type leaves no empty collection behind, while
 * Release works out the class from the object.
 */
#include "core/pool/reference_pool.h"

#include <mutex>
#include <unordered_map>

#include "core/collections/game_engine_exception.h"
#include "platform/console/console.h"

namespace GameEngine {
namespace {

// Collections in the order their classes were first used; the index finds
// them. A collection is shared so that a thread still using one keeps it
// alive through a ClearAll.
struct Collections {
  std::mutex lock;
  std::vector<std::shared_ptr<ReferenceCollection>> ordered;
  std::unordered_map<const ReferenceType*, std::shared_ptr<ReferenceCollection>> index;
  // Mirrors ordered.size(), so Count can read it without taking the lock.
  std::atomic<int32_t> count{0};
};

// Never destroyed: the free objects are engine objects, and the engine's
// object table may be gone by the time static destructors would free them.
Collections& TheCollections() {
  static Collections& collections = *new Collections;
  return collections;
}

}  // namespace

std::shared_ptr<ReferenceCollection> ReferencePool::GetReferenceCollection(const ReferenceType* referenceType) {
  Collections& c = TheCollections();
  std::lock_guard<std::mutex> lock(c.lock);
  if (const auto it = c.index.find(referenceType); it != c.index.end()) return it->second;
  auto created = std::make_shared<ReferenceCollection>(referenceType);
  // List, index and count change under one lock. A class entered in only one of them would be
  // missed by the statistics or given a second collection.
  c.ordered.push_back(created);
  c.index.emplace(referenceType, created);
  c.count.store(static_cast<int32_t>(c.ordered.size()), std::memory_order_relaxed);
  return created;
}

int32_t ReferencePool::Count() { return TheCollections().count.load(std::memory_order_relaxed); }

std::vector<ReferencePoolInfo> ReferencePool::GetAllReferencePoolInfos() {
  Collections& c = TheCollections();
  std::lock_guard<std::mutex> lock(c.lock);
  std::vector<ReferencePoolInfo> infos;
  infos.reserve(c.ordered.size());
  for (const auto& each : c.ordered) {
    // The counters are read one after another while other threads may be acquiring or releasing,
    // so the numbers of one record need not describe the same instant.
    infos.emplace_back(each->ReferenceType(), each->UnusedReferenceCount(), each->UsingReferenceCount(),
                       each->AcquireReferenceCount(), each->ReleaseReferenceCount(), each->AddReferenceCount(),
                       each->RemoveReferenceCount());
  }
  return infos;
}

void ReferencePool::ClearAll() {
  Collections& c = TheCollections();
  std::lock_guard<std::mutex> lock(c.lock);
  // Emptied before the pointers are dropped: a thread still holding a collection would otherwise
  // keep its free objects alive as well.
  for (const auto& each : c.ordered) each->RemoveAll();
  c.ordered.clear();
  c.index.clear();
  c.count.store(0, std::memory_order_relaxed);
}

void ReferencePool::InternalCheckReferenceType(const ReferenceType* referenceType) {
  if (!referenceType) throw GameEngineException("Reference type is invalid.");
  // Only a warning, because a class without a factory can still be served: objects of it that were
  // released wait in the queue, and Acquire fails only once that queue is empty.
  if (EnableStrictCheck() && !referenceType->CanCreate()) {
    engine::Console::Warning("ReferencePool: reference type '" + referenceType->name() +
                             "' is abstract or has no default constructor");
  }
}

std::unique_ptr<IReference> ReferencePool::Acquire(const ReferenceType* referenceType) {
  InternalCheckReferenceType(referenceType);
  return GetReferenceCollection(referenceType)->Acquire();
}

void ReferencePool::Release(std::unique_ptr<IReference> reference) {
  if (!reference) throw GameEngineException("Reference is invalid.");
  // Objects made by a collection carry their descriptor, which spares the registry's lock; others
  // are looked up by dynamic type. This must be read before the move below empties the pointer.
  const ReferenceType* type = reference->pooled_type_ ? reference->pooled_type_ : ReferenceType::OfObject(*reference);
  GetReferenceCollection(type)->Release(std::move(reference));
}

void ReferencePool::Add(const ReferenceType* referenceType, int32_t count) {
  InternalCheckReferenceType(referenceType);
  GetReferenceCollection(referenceType)->Add(count);
}

void ReferencePool::Remove(const ReferenceType* referenceType, int32_t count) {
  InternalCheckReferenceType(referenceType);
  GetReferenceCollection(referenceType)->Remove(count);
}

void ReferencePool::RemoveAll(const ReferenceType* referenceType) {
  InternalCheckReferenceType(referenceType);
  GetReferenceCollection(referenceType)->RemoveAll();
}

}  // namespace GameEngine
