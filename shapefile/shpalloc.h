#pragma once
// The blocks of shapes, parts and points (see shpread.h): small blocks are
// carved from 2 MiB slabs, one slab per thread at a time; pages that no block
// in use touches go back to the system as blocks are freed, a slab is
// unmapped when its last block is freed, and a thread's partly used slab is
// handed on to another thread when it ends. Larger blocks come from the
// global heap. Any thread may free any block.
#include <cstddef>

namespace zrshpalloc {

// A block of at least `n` bytes, aligned to 16; throws std::bad_alloc.
void* Allocate(std::size_t n);
// Frees a block from Allocate (null does nothing).
void Release(void* p) noexcept;
// The calling thread is about to make about `bytes` of blocks (a large read):
// slabs ahead of it are prefaulted meanwhile by a helper thread. 0 ends that,
// dropping the pages of slabs prefaulted but not reached.
void Expect(std::size_t bytes) noexcept;
// Whether Allocate takes every block from the global heap from now on.
void UseGlobalHeap(bool on) noexcept;

}  // namespace zrshpalloc
