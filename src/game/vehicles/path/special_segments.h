#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace Routix {
class RoutixSource;
}

namespace CourseSpline {

/// A stretch of a path with limits of its own. Speeds are in km/h.
struct OffsetRange {
    /// Stands for a value that the segment leaves to the car.
    static constexpr int Unset = -1;

    static void Describe(engine::Type<OffsetRange>& type);

    /// Neither end belongs to the stretch.
    bool Contains(float distance) const { return start < distance && distance < end; }

    std::string name;
    /// How far a car may stray from the path.
    float maxOffset = 5;
    float start = 0;
    float end = 5;
    int speedDefault = 50;
    int speedInput = Unset;
    int speedMin = Unset;
    float brakingPower = Unset;
    float brakingPowerInput = Unset;
    float accelerationDefault = Unset;
    float accelerationInput = Unset;
};

}  // namespace CourseSpline

/// The table of a path's special stretches. It sits on the path's object.
class SpecialSegments : public engine::Component {
public:
    static void Describe(engine::Type<SpecialSegments>& type);

    /// The limit of the first row that applies, or else the path's own.
    float GetOffset(int distance) const;
    /// The last row that applies, which is the one that cars and trains go by; null if none does.
    const CourseSpline::OffsetRange* LastRowAt(float distance) const;
    void AddSegmentRow() { offsetRange.emplace_back(); }
    /// Builds the path's samples ahead of their first use.
    void PrepareNewPath() const;
    /// Leaves one row, the first or else a new one, stretched over the whole path at one speed.
    void SetSpeedThroughout(int kilometresPerHour);

private:
    void OnAttach() override;

    /// The path on the same object, unless content names another.
    engine::Ref<Routix::RoutixSource> routixSource;
    std::vector<CourseSpline::OffsetRange> offsetRange;
};
