/*
 * Checks that the pool reuses freed blocks within a size class, copes with large blocks and null,
 * and lets memory be freed on another thread. Blocks are filled to their full size, so one that is
 * too small would damage its surroundings.
 */
#include "engine/runtime/block_pool.h"

#include <cstring>
#include <thread>

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(BlockPool, HandsOutAFreedBlockAgainForAnySizeOfItsClassAndKeepsLargeOnesApart) {
    void* first = BlockPool::Allocate(100);
    std::memset(first, 0xab, 100);
    BlockPool::Free(first, 100);
    // 100 and 120 bytes fall into one class, so the freed block comes back.
    void* again = BlockPool::Allocate(120);
    EXPECT_EQ(again, first);
    // A block of another class is a new one, and the freed one waits for its own.
    void* other = BlockPool::Allocate(300);
    EXPECT_NE(other, again);
    std::memset(other, 0xcd, 300);
    BlockPool::Free(other, 300);
    BlockPool::Free(again, 120);

    void* large = BlockPool::Allocate(1 << 20);
    std::memset(large, 0xef, 1 << 20);
    BlockPool::Free(large, 1 << 20);
    BlockPool::Free(nullptr, 64);
}

TEST(BlockPool, SharedPointersMadeOnOneThreadMayDieOnAnother) {
    std::vector<std::shared_ptr<std::string>> made;
    made.reserve(100);
    for (int index = 0; index < 100; ++index) made.push_back(MakePooled<std::string>(40, 'x'));
    // Joined before allocation goes on, so all hundred blocks were freed on the other thread by
    // then.
    std::thread([taken = std::move(made)]() mutable { taken.clear(); }).join();
    for (int index = 0; index < 100; ++index) EXPECT_EQ(*MakePooled<std::string>(40, 'y'), std::string(40, 'y'));
}

}  // namespace
