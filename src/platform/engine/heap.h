// The size of the process's heap: every byte handed out by the allocator and
// not yet freed, read without collecting anything. It stands in for the
// garbage-collected heap that profiling tools sample. Under AddressSanitizer
// (whose allocator replaces malloc) it is the sanitizer's own count.
#pragma once

#include <cstdint>

namespace engine {

class Heap {
 public:
  static int64_t TotalBytes();
  // What the allocator holds from the system for it (at least TotalBytes).
  static int64_t ReservedBytes();
};

}  // namespace engine
