#include "platform/engine/heap.h"

#include <malloc.h>

#if defined(__SANITIZE_ADDRESS__)
#define NOX_HEAP_FROM_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NOX_HEAP_FROM_SANITIZER 1
#endif
#endif
#ifdef NOX_HEAP_FROM_SANITIZER
#include <sanitizer/allocator_interface.h>
#endif

namespace engine {

int64_t Heap::TotalBytes() {
#ifdef NOX_HEAP_FROM_SANITIZER
  // The sanitizer's allocator replaces malloc, whose statistics then read 0.
  return static_cast<int64_t>(__sanitizer_get_current_allocated_bytes());
#else
  const struct mallinfo2 info = mallinfo2();
  // Small blocks live in the arenas, large ones in their own mappings.
  return static_cast<int64_t>(info.uordblks + info.hblkhd);
#endif
}

int64_t Heap::ReservedBytes() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<int64_t>(info.arena + info.hblkhd);
}

}  // namespace engine
