#include "engine/runtime/block_pool.h"

#include <array>
#include <mutex>
#include <new>

namespace engine {
namespace {

constexpr std::size_t Granule = 32;
constexpr std::size_t LargestPooled = 2048;

/// A freed block holds the link to the next one of its size.
struct FreeBlock {
    FreeBlock* next;
};

/// The lists are reached through a pointer that is never deleted, so that blocks freed while the program ends, after
/// the statics, still find them; and they stay reachable to the leak checker.
struct Lists {
    std::mutex mutex;
    std::array<FreeBlock*, LargestPooled / Granule> heads{};
};

Lists& TheLists() {
    static Lists* const lists = new Lists();
    return *lists;
}

std::size_t ClassOf(std::size_t size) {
    return (size + Granule - 1) / Granule - 1;
}

}  // namespace

void* BlockPool::Allocate(std::size_t size) {
    if (size == 0 || size > LargestPooled) return ::operator new(size);
    const std::size_t sizeClass = ClassOf(size);
    Lists& lists = TheLists();
    {
        const std::scoped_lock lock(lists.mutex);
        if (FreeBlock* block = lists.heads[sizeClass]) {
            lists.heads[sizeClass] = block->next;
            return block;
        }
    }
    return ::operator new((sizeClass + 1) * Granule);
}

void BlockPool::Free(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (size == 0 || size > LargestPooled) return ::operator delete(block);
    const std::size_t sizeClass = ClassOf(size);
    Lists& lists = TheLists();
    const std::scoped_lock lock(lists.mutex);
    lists.heads[sizeClass] = ::new (block) FreeBlock{lists.heads[sizeClass]};
}

}  // namespace engine
