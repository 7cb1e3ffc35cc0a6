// Counts every heap call made by the program that links alloc_counter.cpp:
// malloc, calloc, realloc, free (of a block), the aligned allocators, and
// through them operator new/delete and the Lua allocator (Lua states made by
// luaL_newstate allocate with realloc and free). The program's own
// definitions of these functions take the place of the C library's.
#pragma once

namespace nox_bench {

long long AllocationCount();

}  // namespace nox_bench
