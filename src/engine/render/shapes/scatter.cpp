/*
 * Fills the chunks of a route with pieces chosen by rules. For each rule, BuildChunk works out
 * which numbered places fall into the chunk, and Place turns a place into a position, rotation,
 * scale, colour and shape. Each place has a random stream of its own, made from the seed, its
 * number, the rule's index and the side, so the result does not depend on where chunks begin and
 * end.
 */
#include "engine/render/shapes/scatter.h"

#include "engine/content/content_node.h"
#include "engine/render/frame/lit_triangles.h"
#include "engine/render/shapes/shape.h"

namespace engine {
namespace {

constexpr float ClosestSpacing = 0.1f;

// The list must not be empty; Place checks the colours first, and reading a rule checks its
// shapes.
template <class T>
const T& OneOf(const std::vector<T>& choices, RandomStream& luck) {
    return choices[static_cast<std::size_t>(luck.Range(0, static_cast<int>(choices.size())))];
}

}  // namespace

void ScatterRule::Describe(Type<ScatterRule>& type) {
    type.Field("shapes", &ScatterRule::shapes);
    type.Field("every", &ScatterRule::every);
    type.Field("phase", &ScatterRule::phase);
    type.Field("stagger", &ScatterRule::stagger);
    type.Field("chance", &ScatterRule::chance);
    type.Field("from", &ScatterRule::from);
    type.Field("to", &ScatterRule::to);
    type.Field("offset", &ScatterRule::offset).Attribute(SpaceRange);
    type.Field("mirror", &ScatterRule::mirror);
    type.Field("height", &ScatterRule::height).Attribute(SpaceRange);
    type.Field("turn", &ScatterRule::turn);
    type.Field("scale", &ScatterRule::scale).Attribute(ScaleRange);
    type.Field("margin", &ScatterRule::margin);
    type.Field("tilt", &ScatterRule::tilt);
    type.Field("colors", &ScatterRule::colors);
    type.ReadsContentWith([](ScatterRule& rule, const ContentNode& node) {
        node.ReadFields(ValueOf(rule));
        if (rule.shapes.empty() || std::ranges::count(rule.shapes, nullptr) > 0) node.Fail("a rule needs its shapes");
        // BuildChunk divides by this spacing, so zero and negative values must not get through.
        if (rule.every < ClosestSpacing) node.Fail("\"every\" is too small");
    });
}

void Scatter::Describe(Type<Scatter>& type) {
    type.Base<RouteRenderer>();
    type.Field("rules", &Scatter::rules);
    type.Field("ground", &Scatter::ground);
    type.Field("seed", &Scatter::seed);
}

void Scatter::BuildChunk(StaticBatch& chunk, float from, float to) {
    for (std::size_t index = 0; index < rules.size(); ++index) {
        const ScatterRule& rule = rules[index];
        // Rounding up at both ends makes the range half open, so that a place on a border belongs
        // to one chunk only. With `every` 20 and `phase` 5, the chunk from 60 to 120 gets the
        // places 3, 4 and 5, at 65, 85 and 105.
        const int firstPlace = CeilToInt((std::max(from, rule.from) - rule.phase) / rule.every);
        const int endOfPlaces = CeilToInt((std::min(to, rule.to) - rule.phase) / rule.every);
        for (int place = firstPlace; place < endOfPlaces; ++place) {
            for (const float side : {1.0f, -1.0f}) {
                if (side < 0 && !rule.mirror) continue;
                // The rule's index is part of the key, so reordering the rules changes the
                // scenery.
                RandomStream luck = StreamFor(seed, {place, index, side});
                if (luck.Value() >= rule.chance) continue;
                // With `every` 20 and `stagger` 0.5, a draw of 0.6 moves a piece by 0.3 steps, or
                // 6 metres. It stays in the chunk of its place, even when it strays past the
                // chunk's end.
                const float steps = static_cast<float>(place) + luck.Value() * rule.stagger;
                Place(chunk, rule, rule.phase + steps * rule.every, side, luck);
            }
        }
    }
}

// The draws come from one stream in a fixed order: offset, height, turn, scale, colour, shape.
// Another draw in between, or another order, changes what the later ones yield.
void Scatter::Place(StaticBatch& chunk, const ScatterRule& rule, float distance, float side, RandomStream& luck) {
    if (DistanceToClearing(distance) < rule.margin) return;
    const auto draw = [&](Vec2 range) { return luck.Range(range.x, range.y); };
    const Mat4 frame = FrameAt(distance);
    const float offset = draw(rule.offset) * side;
    // Without a ground, or where it has no surface at this offset, the frame of the route gives
    // the position.
    const std::optional<Vec3> onGround = ground ? ground->SurfaceAt(distance, offset) : std::nullopt;
    const Vec3 position = onGround.value_or(TransformPoint(frame, {offset, 0, 0})) + Axis::Up * draw(rule.height);

    const Vec3 forward(frame[2]);
    // Dropping the slope from the direction keeps the piece upright.
    const Quat heading = rule.tilt ? LookRotation(forward, frame[1]) : LookRotation({forward.x, 0, forward.z});
    const Quat rotation = heading * AngleAxis(draw(rule.turn) * side, Axis::Up);
    // On the other side x is negative, which mirrors the piece; its offset and turn change sign
    // with it.
    const Vec3 scale = Vec3(side, 1, 1) * draw(rule.scale);
    const Color paint = rule.colors.empty() ? Colors::White : OneOf(rule.colors, luck);
    chunk.Add(OneOf(rule.shapes, luck), Compose(position, rotation, scale), paint);
}

}  // namespace engine
