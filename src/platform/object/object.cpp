/*
 * Gives each object a slot in a process-wide table and resolves weak references against it.
 * Construction and destruction change the table under its mutex, while lookups take no lock and
 * rely on the atomics. A reference resolves only while its generation equals the slot's. Delayed
 * destruction is passed to the world, and immediate destruction to the object's own DestroyNow.
 */
#include "platform/object/object.h"

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/console/console.h"
#include "platform/object/world.h"

namespace engine {
namespace {

// The low 12 bits of a slot number pick the entry and the rest pick the chunk: slot 5000 is entry
// 904 of chunk 1.
constexpr uint32_t kChunkBits = 12;
constexpr uint32_t kChunkSize = 1u << kChunkBits;
constexpr uint32_t kMaxChunks = 4096;  // 16M objects alive at once

struct Slot {
  std::atomic<Object*> object{nullptr};
  // Starts at 1, so a generation of 0, the default in ObjectRef, doesn't match a fresh slot.
  std::atomic<uint32_t> generation{1};
};

struct SlotTable {
  std::array<std::atomic<Slot*>, kMaxChunks> chunks{};
  std::mutex mutex;  // guards allocation, the free list and the counters
  std::vector<uint32_t> free_slots;
  uint32_t next_slot = 0;
  std::size_t live = 0;
  int32_t next_id = 1;

  Slot& At(uint32_t index) {
    return chunks[index >> kChunkBits].load(std::memory_order_acquire)[index & (kChunkSize - 1)];
  }
};

// Never destroyed: objects held by other statics may be freed at exit in any
// order, and each of them still needs its slot to let go of.
SlotTable& Table() {
  static SlotTable* table = new SlotTable;
  return *table;
}

}  // namespace

Object* ObjectRef::Get() const {
  if (slot == UINT32_MAX) return nullptr;
  SlotTable& t = Table();
  Slot* chunk = t.chunks[slot >> kChunkBits].load(std::memory_order_acquire);
  if (!chunk) return nullptr;
  Slot& s = chunk[slot & (kChunkSize - 1)];
  if (s.generation.load(std::memory_order_acquire) != generation) return nullptr;
  return s.object.load(std::memory_order_acquire);
}

Object::Object() {
  SlotTable& t = Table();
  std::lock_guard lock(t.mutex);
  if (!t.free_slots.empty()) {
    slot_ = t.free_slots.back();
    t.free_slots.pop_back();
  } else {
    slot_ = t.next_slot++;
    auto& chunk = t.chunks[slot_ >> kChunkBits];
    // The release store makes the constructed slots visible to a lookup that loads the chunk
    // pointer without the mutex.
    if (!chunk.load()) chunk.store(new Slot[kChunkSize], std::memory_order_release);
  }
  Slot& s = t.At(slot_);
  generation_ = s.generation.load();
  s.object.store(this, std::memory_order_release);
  instance_id_ = t.next_id++;
  ++t.live;
}

Object::~Object() {
  SlotTable& t = Table();
  std::lock_guard lock(t.mutex);
  Slot& s = t.At(slot_);
  s.object.store(nullptr, std::memory_order_release);
  // Must move on before the slot is reused: a reference with generation 1 then fails against 2,
  // even when a new object sits in the same slot.
  s.generation.fetch_add(1, std::memory_order_acq_rel);
  t.free_slots.push_back(slot_);
  --t.live;
}

std::size_t LiveObjectCount() {
  SlotTable& t = Table();
  std::lock_guard lock(t.mutex);
  return t.live;
}

}  // namespace engine

namespace engine {

void Object::Destroy(Object* object, float delay) { World::Get().ScheduleDestroy(object, delay); }

void Object::DestroyImmediate(Object* object) {
  if (object) object->DestroyNow();
}

void Object::DestroyNow() {
  Console::Warning("Cannot destroy '" + name() + "': only scene objects and components are destroyed by the engine");
}

}  // namespace engine
