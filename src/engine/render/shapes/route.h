#pragma once

#include "engine/render/renderer.h"

namespace engine {

/// A place on a route, in world space.
struct RoutePoint {
    Vec3 position;
    Vec3 forward{0, 0, 1};
    Vec3 up{0, 1, 0};
};

/// A component that is a line through the world, along which roads are swept and scenery is scattered.
class Route {
public:
    virtual ~Route() = default;

    virtual float RouteLength() = 0;
    /// For a distance from 0 to the length.
    virtual RoutePoint RouteAt(float distance) = 0;
    /// Whether it ends where it starts.
    virtual bool IsLoop() { return false; }
};

/// A stretch that the scenery under the same root leaves open, so that something can cross the route there: hills
/// sink, nothing is scattered, and rails have a gap.
class Clearing : public Component {
public:
    static void Describe(Type<Clearing>& type);

    /// Its middle, and its length along the route.
    float distance = 0;
    float length = 20;
};

/// Scenery along a route. It is built when first drawn and then stays where it is, in chunks that each take one draw
/// call; only the chunks in sight cost anything.
class RouteRenderer : public Renderer {
public:
    static void Describe(Type<RouteRenderer>& type);

    /// Builds it anew, for when the route has changed or moved.
    virtual void Rebuild();

    void Submit(DrawQueue& queue) override;

protected:
    /// Adds what lies from one distance along the route up to another.
    virtual void BuildChunk(StaticBatch& chunk, float from, float to) = 0;

    /// The distances between which there is scenery.
    Vec2 Extent() const;
    /// The space in which x runs across the route and z along it. Past its ends the route runs straight on.
    Mat4 FrameAt(float distance) const;
    bool IsLoop() const { return FindRoute().IsLoop(); }
    /// From where to where each clearing reaches, in the order of their starts.
    const std::vector<Vec2>& Clearings();
    /// The metres to the nearest clearing; 0 inside one.
    float DistanceToClearing(float distance);

private:
    /// Neighbouring chunks, which one test can put out of sight together.
    struct Stretch {
        Bounds bounds;
        std::vector<std::shared_ptr<StaticBatch>> chunks;
    };

    Route& FindRoute() const;
    void Build();

    /// Where the route is, when that is not this object or an ancestor.
    Ref<Object> route;
    /// Raises everything against the route.
    float lift = 0;
    /// The metres by which the scenery goes on before the route's start and after its end, unless it is a loop.
    Vec2 overrun;
    std::optional<std::vector<Vec2>> clearings;
    std::vector<Stretch> stretches;
};

}  // namespace engine
