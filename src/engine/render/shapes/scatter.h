#pragma once

#include "engine/math/random.h"
#include "engine/render/shapes/sweep.h"

namespace engine {

/// Where one kind of scenery stands. A pair of numbers is a range from which each piece draws its own.
struct ScatterRule {
    static void Describe(Type<ScatterRule>& type);

    /// Each piece is one of these.
    std::vector<std::shared_ptr<Mesh>> shapes;
    /// The metres between places, which are counted from `phase`.
    float every = 20;
    float phase = 0;
    /// How far a piece may stray towards the next place, from 0 to 1.
    float stagger = 0;
    /// The share of places that get a piece.
    float chance = 1;
    float from = -Infinity;
    float to = Infinity;

    /// Metres to the right of the route.
    Vec2 offset;
    /// Fills the other side too, with mirrored pieces and other luck.
    bool mirror = false;
    Vec2 height;
    /// Degrees to the right of the route's direction.
    Vec2 turn;
    Vec2 scale{1, 1};
    /// The metres that a piece keeps from a clearing.
    float margin = 1;
    /// Leans pieces with the route's slope; otherwise they stand upright.
    bool tilt = false;
    /// Each piece paints itself in one of these.
    std::vector<Color> colors;
};

/// Stands scenery along a route by rule. It is the same in every run, and is only seen: nothing collides with it.
class Scatter : public RouteRenderer {
public:
    static void Describe(Type<Scatter>& type);

private:
    void BuildChunk(StaticBatch& chunk, float from, float to) override;
    void Place(StaticBatch& chunk, const ScatterRule& rule, float distance, float side, RandomStream& luck);

    std::vector<ScatterRule> rules;
    /// The sweep to stand on. Without one, and beside it, pieces are level with the route.
    Ref<Sweep> ground;
    int seed = 0;
};

}  // namespace engine
