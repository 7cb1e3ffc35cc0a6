#include "platform/engine/heap.h"

#include <malloc.h>

namespace engine {

int64_t Heap::TotalBytes() {
  const struct mallinfo2 info = mallinfo2();
  // Small blocks live in the arenas, large ones in their own mappings.
  return static_cast<int64_t>(info.uordblks + info.hblkhd);
}

int64_t Heap::ReservedBytes() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<int64_t>(info.arena + info.hblkhd);
}

}  // namespace engine
