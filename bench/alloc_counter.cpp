/*
 * Replaces the program's heap functions with versions that add to one shared atomic counter and
 * then forward to the C library's __libc_ entry points. AllocationCount reads the running total,
 * which never resets, so a caller takes the difference of two readings.
 */
#include "alloc_counter.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <new>

// The C library's own entry points, which the definitions below forward to.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void __libc_free(void* p);
void* __libc_memalign(std::size_t alignment, std::size_t size);
}

namespace {

std::atomic<long long> g_calls{0};

// Relaxed order is enough, because the total guards no other data.
void Count() { g_calls.fetch_add(1, std::memory_order_relaxed); }

}  // namespace

namespace nox_bench {

long long AllocationCount() { return g_calls.load(std::memory_order_relaxed); }

}  // namespace nox_bench

extern "C" {

void* malloc(std::size_t size) noexcept {
  Count();
  return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) noexcept {
  Count();
  return __libc_calloc(count, size);
}

void* realloc(void* p, std::size_t size) noexcept {
  Count();
  return __libc_realloc(p, size);
}

void free(void* p) noexcept {
  // Freeing null does no heap work, so it is not counted.
  if (!p) return;
  Count();
  __libc_free(p);
}

void* memalign(std::size_t alignment, std::size_t size) noexcept {
  Count();
  return __libc_memalign(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept { return memalign(alignment, size); }

int posix_memalign(void** out, std::size_t alignment, std::size_t size) noexcept {
  // A power of two shares no bit with itself minus one: 16 & 15 is 0, but 24 & 23 is 16, so 24 is
  // refused, uncounted.
  if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
  void* p = memalign(alignment, size);
  if (!p) return ENOMEM;
  *out = p;
  return 0;
}

}  // extern "C"
