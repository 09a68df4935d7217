#include "common/allocation_count.h"

#include <cstdlib>
#include <new>

#include <malloc.h>

namespace {

thread_local std::uint64_t count = 0;

}  // namespace

std::uint64_t AllocationCount() {
    return count;
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)

extern "C" std::size_t __sanitizer_get_current_allocated_bytes();  // NOLINT(bugprone-reserved-identifier)

std::uint64_t HeapBytes() {
    return __sanitizer_get_current_allocated_bytes();
}

#else

std::uint64_t HeapBytes() {
    const struct mallinfo2 heap = mallinfo2();
    return heap.uordblks + heap.hblkhd;
}

void* operator new(std::size_t size) {
    ++count;
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept {
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

#endif
