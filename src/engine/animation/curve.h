#pragma once

#include <span>
#include <vector>

namespace engine {

template <class T>
class Type;

struct CurveKey {
    static void Describe(Type<CurveKey>& type);

    float time = 0;
    float value = 0;
    /// The slopes with which the curve arrives and leaves.
    float inSlope = 0;
    float outSlope = 0;
};

/// A function of one number: cubic pieces between keys, level before the first and after the last. Content writes it
/// as a constant, as an ease by name ("easeOut"), as `[[time, value], ...]` for straight lines, as
/// `{"smooth": [[time, value], ...]}`, or with slopes as `[[time, value, in, out], ...]`.
class Curve {
public:
    struct Point {
        float time = 0;
        float value = 0;
    };

    static void Describe(Type<Curve>& type);

    Curve() = default;
    explicit Curve(std::vector<CurveKey> keys);
    /// Straight lines between the points.
    static Curve Linear(std::vector<Point> points);
    /// A round line through the points that is level at both ends and never overshoots.
    static Curve Smooth(std::vector<Point> points);

    /// An empty curve is 0 everywhere.
    float Evaluate(float time) const;
    bool IsEmpty() const { return keys.empty(); }
    /// The time of the last key.
    float EndTime() const { return keys.empty() ? 0 : keys.back().time; }
    std::span<const CurveKey> Keys() const { return keys; }

private:
    std::vector<CurveKey> keys;
};

/// Ways to get from 0 at time 0 to 1 at time 1. `Overshoot` passes 1 and comes back; `Bounce` rebounds from it.
enum class Ease { Linear, In, Out, InOut, Overshoot, Bounce };

const Curve& CurveOf(Ease ease);

}  // namespace engine
