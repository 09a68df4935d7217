/*
 * Finds candidate pairs by overlapping enlarged leaf boxes. Insert and Cover set a shape's leaf
 * box and then call FindPairs, which drops pairs that have come apart and adds new ones; Remove
 * takes away the shape's pairs and then its leaf. Both shapes of a pair list it, and AddPair and
 * RemovePair keep the two lists in step. A shape's layer must not change while it has a leaf,
 * since its tree is looked up by layer.
 */
#include "engine/physics/simulation/broad_phase.h"

#include <algorithm>
#include <utility>

#include "engine/physics/simulation/proximity.h"

namespace engine::simulation {
namespace {

const btVector3 Room(0.2f, 0.2f, 0.2f);
/// How many steps of its present motion a shape's box is made to last.
constexpr float StepsAhead = 8;
constexpr int UnbalancedShapes = 48;
/// Room set aside at the start, so that driving past new scenery allocates nothing.
constexpr std::size_t SparePairs = 256;
constexpr std::size_t SparePairsPerShape = 32;

}  // namespace

btDbvtVolume Swept(btDbvtVolume box, const btVector3& move) {
    box.SignedExpand(move);
    box.Expand(btVector3(1, 1, 1) * ContactDistance);
    return box;
}

// The free list and the shapes point into the deque, which leaves its elements in place when it
// grows at the end.
BroadPhase::BroadPhase() : pairs(SparePairs) {
    stack.reserve(SparePairs);
    for (Pair& pair : pairs) freePairs.push_back(&pair);
}

void BroadPhase::Insert(Shape& shape) {
    btDbvtVolume box = shape.bounds;
    box.Expand(Room);
    Tree& tree = trees[shape.layer];
    if (shape.leaf) {
        tree.update(shape.leaf, box);
    } else {
        // With 10 leaves at the last rebuild, the tree must hold more than 20 here and at least 58
        // in Tree::Balance before it is rebuilt.
        if (tree.m_leaves > tree.balancedCount * 2) tree.Balance();
        usedLayers = usedLayers | LayerMask::Of(shape.layer);
        hasGrown = true;
        shape.leaf = tree.insert(box, &shape);
        shape.pairs.reserve(SparePairsPerShape);
    }
    FindPairs(shape);
}

void BroadPhase::Remove(Shape& shape) {
    while (!shape.pairs.empty()) RemovePair(*shape.pairs.back());
    Tree& tree = trees[shape.layer];
    tree.remove(shape.leaf);
    shape.leaf = nullptr;
    // Otherwise a tree that shrank from 200 leaves to 20 would have to regrow past 200 before its
    // new leaves counted as growth.
    tree.balancedCount = std::min(tree.balancedCount, tree.m_leaves);
}

void BroadPhase::Cover(Shape& shape, const btVector3& move) {
    if (shape.leaf->volume.Contain(Swept(shape.bounds, move))) return;
    btDbvtVolume box = shape.bounds;
    // A move of 0.1 along x extends the box by 0.8 ahead plus the room of 0.2, but by only 0.2
    // behind.
    box.SignedExpand(move * StepsAhead);
    box.Expand(Room);
    trees[shape.layer].update(shape.leaf, box);
    FindPairs(shape);
}

void BroadPhase::Balance() {
    if (!std::exchange(hasGrown, false)) return;
    for (Tree& tree : trees) tree.Balance();
}

void BroadPhase::Tree::Balance() {
    if (m_leaves < balancedCount + UnbalancedShapes) return;
    constexpr int LeavesPerGroup = 4;
    optimizeTopDown(LeavesPerGroup);
    balancedCount = m_leaves;
}

void BroadPhase::FindPairs(Shape& shape) {
    const auto overlaps = [&shape](const btDbvtVolume& box) { return Intersect(shape.leaf->volume, box); };

    // A touching pair stays until a step has seen it part.
    for (std::size_t index = shape.pairs.size(); index-- > 0;) {
        Pair& pair = *shape.pairs[index];
        if (!pair.isTouching && !overlaps(pair.Other(shape).leaf->volume)) RemovePair(pair);
    }
    Search(LayerMask::Everything(), overlaps, [&](Shape& other) {
        // The search also meets the shape's own leaf, which the first test drops.
        if (other.solid == shape.solid || (other.isTrigger && shape.isTrigger)) return;
        // Either list would show an existing pair, so the shorter one is scanned.
        const Shape& fewer = shape.pairs.size() < other.pairs.size() ? shape : other;
        const auto joinsBoth = [&](const Pair* pair) {
            return &pair->Other(fewer) == (&fewer == &shape ? &other : &shape);
        };
        if (std::ranges::none_of(fewer.pairs, joinsBoth)) AddPair(shape, other);
    });
}

void BroadPhase::AddPair(Shape& first, Shape& second) {
    if (freePairs.empty()) freePairs.push_back(&pairs.emplace_back());
    Pair& pair = *freePairs.back();
    freePairs.pop_back();
    pair.first = &first;
    pair.second = &second;
    pair.isTouching = false;
    pair.round = 0;
    pair.manifold = btPersistentManifold(nullptr, nullptr, 0, ContactDistance, ContactDistance);
    // The cache keeps its room from one pair to the next, and what it holds is still true of its mesh.
    first.pairs.push_back(&pair);
    second.pairs.push_back(&pair);
}

void BroadPhase::RemovePair(Pair& pair) {
    std::erase(pair.first->pairs, &pair);
    std::erase(pair.second->pairs, &pair);
    freePairs.push_back(&pair);
}

}  // namespace engine::simulation
