#pragma once

#include <cstddef>
#include <memory>

namespace engine {

/// Keeps freed blocks of memory by size, to hand them out again. Things made and dropped all through play, such as the
/// frames of coroutines and the voices of sounds, come from here, so that a frame of play needs no new memory once
/// the first of each size was made. A block that is larger than the largest size goes to the heap and back.
class BlockPool {
public:
    static void* Allocate(std::size_t size);
    /// Takes the size that `Allocate` was given.
    static void Free(void* block, std::size_t size) noexcept;
};

/// An allocator for `std::allocate_shared` that takes its blocks from the pool.
template <class T>
struct PoolAllocator {
    using value_type = T;

    PoolAllocator() = default;
    template <class Other>
    explicit(false) PoolAllocator(const PoolAllocator<Other>&) {}

    T* allocate(std::size_t count) { return static_cast<T*>(BlockPool::Allocate(count * sizeof(T))); }
    void deallocate(T* block, std::size_t count) noexcept { BlockPool::Free(block, count * sizeof(T)); }

    template <class Other>
    bool operator==(const PoolAllocator<Other>&) const {
        return true;
    }
};

/// `std::make_shared` with its block from the pool.
template <class T, class... Arguments>
std::shared_ptr<T> MakePooled(Arguments&&... arguments) {
    return std::allocate_shared<T>(PoolAllocator<T>(), std::forward<Arguments>(arguments)...);
}

}  // namespace engine
