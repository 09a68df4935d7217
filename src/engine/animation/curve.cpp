/*
 * Builds curves from content, points or keys and evaluates them as cubic pieces, each given by the
 * values and slopes at its two ends. The constructor sorts the keys by time, which the search in
 * `Evaluate` relies on. `ReadCurve` picks the form by the kind of content node, then either uses
 * the builders that code uses or fills in the slopes itself.
 */
#include "engine/animation/curve.h"

#include <algorithm>
#include <array>

#include "engine/content/content_node.h"
#include "engine/reflection/type.h"

namespace engine {
namespace {

// The order has to match `Ease`, since the index of a name is cast to the enum.
constexpr std::array<std::string_view, 6> EaseNames{"linear", "easeIn", "easeOut", "easeInOut", "overshoot", "bounce"};

float SlopeBetween(const Curve::Point& from, const Curve::Point& to) {
    // Two points at the same time make a jump, whose slope counts as 0 to avoid dividing by zero.
    return to.time > from.time ? (to.value - from.value) / (to.time - from.time) : 0;
}

std::vector<CurveKey> StraightKeys(std::vector<Curve::Point> points) {
    std::ranges::stable_sort(points, {}, &Curve::Point::time);
    std::vector<CurveKey> keys;
    for (std::size_t index = 0; index < points.size(); ++index) {
        keys.push_back({points[index].time, points[index].value});
        // Each line sets the slope at both of its ends. The first key's `inSlope` and the last
        // key's `outSlope` stay 0, which is what makes `Smooth` level there.
        if (index > 0) keys[index - 1].outSlope = keys[index].inSlope = SlopeBetween(points[index - 1], points[index]);
    }
    return keys;
}

float NumberAt(const ContentNode& key, std::size_t index) {
    return static_cast<float>(key.Items()[index].Number());
}

std::vector<Curve::Point> ReadPoints(const ContentNode& list) {
    std::vector<Curve::Point> points;
    for (const ContentNode& key : list.Items()) {
        if (key.Items().size() != 2 && key.Items().size() != 4) {
            key.Fail("A key is [time, value] or [time, value, in, out].");
        }
        points.push_back({NumberAt(key, 0), NumberAt(key, 1)});
        // `ReadCurve` pairs the sorted keys with the content's items by index, so an unordered
        // list would put slopes on the wrong keys. Equal times may pass, because the sort is
        // stable.
        if (points.size() > 1 && points.back().time < points[points.size() - 2].time) {
            key.Fail("The keys of a curve must be in the order of their times.");
        }
    }
    return points;
}

Curve ReadCurve(const ContentNode& node) {
    if (node.IsNumber()) return Curve({{0, static_cast<float>(node.Number())}});
    if (node.IsRecord()) return Curve::Smooth(ReadPoints(node.At("smooth")));
    if (node.IsText()) {
        const auto name = std::ranges::find(EaseNames, node.Text());
        if (name == EaseNames.end()) node.Fail("There is no ease \"" + node.Text() + "\".");
        return CurveOf(static_cast<Ease>(name - EaseNames.begin()));
    }
    std::vector<CurveKey> keys = StraightKeys(ReadPoints(node));
    for (std::size_t index = 0; index < keys.size(); ++index) {
        const ContentNode& key = node.Items()[index];
        if (key.Items().size() == 2) continue;
        keys[index].inSlope = NumberAt(key, 2);
        keys[index].outSlope = NumberAt(key, 3);
    }
    return Curve(std::move(keys));
}

}  // namespace

void CurveKey::Describe(Type<CurveKey>& type) {
    type.Field("time", &CurveKey::time);
    type.Field("value", &CurveKey::value);
    type.Field("inSlope", &CurveKey::inSlope);
    type.Field("outSlope", &CurveKey::outSlope);
}

void Curve::Describe(Type<Curve>& type) {
    type.Field("keys", &Curve::keys);
    type.ReadsContentWith([](Curve& curve, const ContentNode& node) { curve = ReadCurve(node); });
}

Curve::Curve(std::vector<CurveKey> keys) : keys(std::move(keys)) {
    std::ranges::stable_sort(this->keys, {}, &CurveKey::time);
}

Curve Curve::Linear(std::vector<Point> points) {
    return Curve(StraightKeys(std::move(points)));
}

Curve Curve::Smooth(std::vector<Point> points) {
    std::vector<CurveKey> keys = StraightKeys(std::move(points));
    for (CurveKey& key : keys) {
        // The harmonic mean of the neighbouring slopes keeps each piece between its two values.
        const float product = key.inSlope * key.outSlope;
        // Slopes of 1 and 3 give 2 * 3 / 4 = 1.5. If the signs differ or one slope is 0, the key
        // becomes level, which also keeps the divisor from being 0.
        key.inSlope = key.outSlope = product > 0 ? 2 * product / (key.inSlope + key.outSlope) : 0;
    }
    return Curve(std::move(keys));
}

float Curve::Evaluate(float time) const {
    if (keys.empty()) return 0;
    if (time >= keys.back().time) return keys.back().value;
    // The negated comparison also takes in a NaN time, which the search below could not place.
    if (!(time >= keys.front().time)) return keys.front().value;

    // Finds the first key later than `time`. The checks above ensure that it exists and has a key
    // before it, and `span` is above 0 even where keys share a time.
    const auto to = std::ranges::upper_bound(keys, time, {}, &CurveKey::time);
    const auto from = to - 1;
    const float span = to->time - from->time;
    const float t = (time - from->time) / span;
    // Bends the level-ended blend towards the keys' slopes. For `Ease::In` at 0.5 the blend is 0.5
    // and `bend` is -1, so the result is 0.5 - 0.25 = 0.25.
    const float bend = (1 - t) * from->outSlope - t * to->inSlope;
    return from->value + (to->value - from->value) * t * t * (3 - 2 * t) + span * t * (1 - t) * bend;
}

const Curve& CurveOf(Ease ease) {
    // Built once, at the first call, so the returned references stay valid. The entries follow the
    // order of `Ease`.
    static const std::array<Curve, EaseNames.size()> curves{
        Curve::Linear({{0, 0}, {1, 1}}),
        Curve({{0, 0, 0, 0}, {1, 1, 2, 2}}),
        Curve({{0, 0, 2, 2}, {1, 1, 0, 0}}),
        Curve({{0, 0, 0, 0}, {1, 1, 0, 0}}),
        Curve({{0, 0, 4.7f, 4.7f}, {1, 1, 0, 0}}),
        Curve({{0, 0, 0, 0}, {0.4f, 1, 5, -2.6f}, {0.8f, 1, 2.6f, -1.2f}, {1, 1, 1.2f, 0}}),
    };
    return curves.at(static_cast<std::size_t>(ease));
}

}  // namespace engine
