#pragma once

#include <array>
#include <bit>
#include <deque>
#include <vector>

#include "engine/physics/simulation/solid.h"
#include "engine/scene/layers.h"

namespace engine::simulation {

/// Two shapes near enough to be worth testing. Once it is gathered for a step, only the second may be a mesh.
struct Pair {
    Shape& Other(const Shape& shape) const { return first == &shape ? *second : *first; }

    Shape* first = nullptr;
    Shape* second = nullptr;
    /// In contact or, if one is a trigger, overlapping.
    bool isTouching = false;
    /// The last round in which the pair was gathered.
    unsigned round = 0;
    btPersistentManifold manifold;
    TriangleCache triangles;
};

/// Keeps a roomy box around each shape in a tree, and a pair for every two boxes that overlap. The tree is touched only
/// when a shape leaves its box. Each layer has a tree of its own, so that a wheel's ray never looks at the scenery.
class BroadPhase {
public:
    BroadPhase();

    /// Adds the shape, or finds its pairs anew.
    void Insert(Shape& shape);
    void Remove(Shape& shape);
    /// Makes sure that the shape's box holds it, both where it is and after a move.
    void Cover(Shape& shape, const btVector3& move);
    /// Rebuilds the trees to which many shapes were added, as those that come in order along a road leave them
    /// lopsided.
    void Balance();

    /// Visits the shapes whose boxes pass a test.
    template <class Test, class Visitor>
    void Search(LayerMask layers, Test passes, Visitor visit) {
        for (std::uint32_t left = (layers & usedLayers).bits; left != 0; left &= left - 1) {
            if (const btDbvtNode* root = trees[std::countr_zero(left)].m_root) stack.push_back(root);
        }
        while (!stack.empty()) {
            const btDbvtNode* node = stack.back();
            stack.pop_back();
            if (!passes(node->volume)) continue;
            if (node->isleaf()) {
                visit(*static_cast<Shape*>(node->data));
            } else {
                stack.push_back(node->childs[0]);
                stack.push_back(node->childs[1]);
            }
        }
    }

private:
    struct Tree : btDbvt {
        void Balance();

        int balancedCount = 0;
    };

    void FindPairs(Shape& shape);
    void AddPair(Shape& first, Shape& second);
    void RemovePair(Pair& pair);

    std::array<Tree, Layers::Count> trees;
    LayerMask usedLayers;
    bool hasGrown = false;
    std::vector<const btDbvtNode*> stack;
    std::deque<Pair> pairs;
    std::vector<Pair*> freePairs;
};

/// A box that holds another all the way through a move, with room for the contact distance.
btDbvtVolume Swept(btDbvtVolume box, const btVector3& move);

}  // namespace engine::simulation
