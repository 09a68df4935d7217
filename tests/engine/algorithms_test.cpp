/*
 * Compares a point index, a priority queue and parallel loops with answers found in a plainer way.
 * The index is held against a search of the whole list, the queue against a written order, the
 * loops against a count of visits and a closed formula. Empty input, nested loops and exceptions
 * are covered too.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/async/parallel.h"
#include "engine/math/point_index.h"
#include "engine/runtime/priority_queue.h"

namespace engine {
namespace {

TEST(PointIndex, AgreesWithLookingAtEveryPoint) {
    const auto spiral = [](float turn) { return Vec3(std::sin(turn) * turn, turn / 9, std::cos(turn) * turn); };
    std::vector<Vec3> points;
    for (float turn = 0; turn < 50; turn += 0.1f) points.push_back(spiral(turn));
    const PointIndex index(points);
    for (float x = -60; x < 60; x += 1.3f) {
        const Vec3 position{x, 2, x / 3 + 5};
        const auto nearest =
            std::ranges::min_element(points, {}, [&](Vec3 point) { return Distance(point, position); });
        EXPECT_EQ(index.Nearest(position), nearest - points.begin());
    }
    // An index of no points answers 0 as well, so 0 alone does not prove that a point exists.
    EXPECT_EQ(index.Nearest({NAN, 0, 0}), 0);
    EXPECT_EQ(PointIndex(std::vector<Vec3>()).Nearest({}), 0);
}

TEST(PriorityQueue, EqualsLeaveInTheOrderInWhichTheyCame) {
    PriorityQueue<char> queue;
    for (const char item : std::string("abcde")) queue.Push(item, item == 'd' ? 1 : 2);
    // This takes 'b' from 2 to 1, level with 'd'. It still leaves first, because its place among
    // equals dates from its `Push`.
    EXPECT_TRUE(queue.SetPriority('b', *queue.PriorityOf('b') / 2));
    EXPECT_FALSE(queue.SetPriority('z', 0));
    std::string order;
    while (!queue.IsEmpty()) order += queue.Pop();
    EXPECT_EQ(order, "bdace");
    EXPECT_THROW(queue.Pop(), std::out_of_range);
}

TEST(ParallelThreads, VisitsEachIndexOnceEvenWhenNested) {
    for (const std::size_t count : {0, 1, 16, 17, 5000}) {
        std::vector<int> visits(count * 3);
        ParallelFor(count, 16, [&](std::size_t outer) {
            ParallelFor(3, 1, [&](std::size_t inner) { ++visits[outer * 3 + inner]; });
        });
        EXPECT_EQ(visits, std::vector<int>(count * 3, 1));
    }
}

TEST(ParallelThreads, SumsRepeatablyAndPassesOnAnException) {
    const auto sum = [] {
        return ParallelSum(9999, 8, [](std::size_t index) { return 0.1f * static_cast<float>(index); });
    };
    const float first = sum();
    EXPECT_NEAR(first, 0.1 * 9999 * 9998 / 2, 1);
    EXPECT_THROW(ParallelFor(999, 8, [](std::size_t index) { std::string().at(index); }), std::out_of_range);
    // Float sums depend on the order of adding, so exact equality requires the same grouping on
    // each run, even after a loop that threw.
    for (int run = 0; run < 50; ++run) EXPECT_EQ(sum(), first);
}

}  // namespace
}  // namespace engine
