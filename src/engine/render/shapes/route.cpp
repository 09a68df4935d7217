/*
 * Draws scenery along a route in chunks that are built at the first Submit after construction or
 * Rebuild. Build cuts the extent into pieces and lets BuildChunk, which a subclass supplies, fill
 * each one; FrameAt and DistanceToClearing are there to help it place things. Chunks are kept in
 * stretches, so that Submit can pass over a whole group after a single test of its bounds. An
 * empty list of stretches is the sign that building is still to be done.
 */
#include "engine/render/shapes/route.h"

#include <stdexcept>

#include "engine/render/frame/draw_queue.h"

namespace engine {
namespace {

constexpr float ChunkLength = 60;
constexpr std::size_t ChunksPerStretch = 16;

}  // namespace

void Clearing::Describe(Type<Clearing>& type) {
    type.Field("distance", &Clearing::distance);
    type.Field("length", &Clearing::length);
}

void RouteRenderer::Describe(Type<RouteRenderer>& type) {
    type.Base<Renderer>();
    type.Field("route", &RouteRenderer::route);
    type.Field("lift", &RouteRenderer::lift);
    type.Field("overrun", &RouteRenderer::overrun);
}

// Only empties what is kept. The next Submit finds no stretches and builds, and the clearings are
// gathered again when they are next asked for.
void RouteRenderer::Rebuild() {
    stretches.clear();
    clearings.reset();
}

void RouteRenderer::Submit(DrawQueue& queue) {
    if (stretches.empty()) Build();
    const Look look = CurrentLook();
    for (const Stretch& stretch : stretches) {
        if (!queue.SightOf(stretch.bounds, *this)) continue;
        for (const auto& chunk : stretch.chunks) {
            if (const Sight sight = queue.SightOf(chunk->WorldBounds(), *this)) queue.Add(*chunk, look, sight);
        }
    }
}

// With an overrun of {20, 30} and a route of 500 metres this gives {-20, 530}; a loop gives {0,
// 500}.
Vec2 RouteRenderer::Extent() const {
    const Vec2 beyond = IsLoop() ? Vec2() : overrun;
    return {-beyond.x, FindRoute().RouteLength() + beyond.y};
}

Mat4 RouteRenderer::FrameAt(float distance) const {
    Route& line = FindRoute();
    const float onRoute = Clamp(distance, 0, line.RouteLength());
    const RoutePoint point = line.RouteAt(onRoute);
    const Quat rotation = LookRotation(point.forward, point.up);
    // The part of the distance that lies off the route becomes a straight step along z: at 530 on
    // a route of 500 it is 30 metres ahead of the end, at -20 it is 20 behind the start, and in
    // between it is 0. The lift goes along the world's up, even where the route banks.
    return Compose(point.position + rotation * Vec3(0, 0, distance - onRoute) + Axis::Up * lift, rotation, Vec3(1));
}

const std::vector<Vec2>& RouteRenderer::Clearings() {
    if (clearings) return *clearings;
    clearings.emplace();
    for (const Ref<Clearing>& clearing : Owner().Root()->GetAllInChildren<Clearing>(Inactive::Include)) {
        // A clearing at 100 with a length of 20 becomes the range {90, 110}.
        clearings->push_back(clearing->distance + Vec2(-0.5f, 0.5f) * clearing->length);
    }
    std::ranges::sort(*clearings, {}, [](Vec2 range) { return range.x; });
    return *clearings;
}

float RouteRenderer::DistanceToClearing(float distance) {
    // Stays infinite when there are no clearings, so a test against a margin then drops nothing.
    float nearest = Infinity;
    for (const Vec2& range : Clearings()) {
        nearest = std::min(nearest, std::abs(distance - Clamp(distance, range.x, range.y)));
    }
    return nearest;
}

Route& RouteRenderer::FindRoute() const {
    const Ref<Route> found = (route ? *route : Owner()).GetInParents<Route>();
    if (!found) throw std::runtime_error(Owner().Path() + " has no route to follow");
    return *found;
}

void RouteRenderer::Build() {
    // With a first stretch in place, a failure is reported once and not at every frame.
    stretches.emplace_back();
    const Vec2 extent = Extent();
    // Chunk borders lie at multiples of ChunkLength, counted from the route's start. An extent of
    // {-20, 530} gives the chunks -1 to 8; the clamping below trims the first to -20..0 and the
    // last to 480..530.
    const int firstChunk = FloorToInt(extent.x / ChunkLength);
    const int endOfChunks = CeilToInt(extent.y / ChunkLength);
    for (int index = firstChunk; index < endOfChunks; ++index) {
        const float from = static_cast<float>(index) * ChunkLength;
        auto chunk = std::make_shared<StaticBatch>();
        BuildChunk(*chunk, std::max(from, extent.x), std::min(from + ChunkLength, extent.y));

        // A new stretch is opened only when there is a chunk to put in it.
        if (stretches.back().chunks.size() == ChunksPerStretch) stretches.emplace_back();
        // The bounds are read before the chunk is moved away in the next line.
        stretches.back().bounds.Include(chunk->WorldBounds());
        stretches.back().chunks.push_back(std::move(chunk));
    }
}

}  // namespace engine
