/*
 * Looks up the limits that hold at a distance along a path, from a table of stretches that may
 * overlap. The two lookups search from opposite ends: with rows 0 to 100 and 50 to 150, a distance
 * of 70 takes its offset from the first and its speeds from the second. Row order therefore
 * matters.
 */
#include "game/vehicles/path/special_segments.h"

#include "engine/math/scalar.h"
#include "game/vehicles/path/routix_source.h"

using CourseSpline::OffsetRange;

void OffsetRange::Describe(engine::Type<OffsetRange>& type) {
    type.Field("name", &OffsetRange::name);
    type.Field("maxOffset", &OffsetRange::maxOffset);
    type.Field("start", &OffsetRange::start);
    type.Field("end", &OffsetRange::end);
    type.Field("speedDefault", &OffsetRange::speedDefault);
    type.Field("speedInput", &OffsetRange::speedInput);
    type.Field("speedMin", &OffsetRange::speedMin);
    type.Field("brakingPower", &OffsetRange::brakingPower);
    type.Field("brakingPowerInput", &OffsetRange::brakingPowerInput);
    type.Field("accelerationDefault", &OffsetRange::accelerationDefault);
    type.Field("accelerationInput", &OffsetRange::accelerationInput);
}

void SpecialSegments::Describe(engine::Type<SpecialSegments>& type) {
    type.Field("routixSource", &SpecialSegments::routixSource);
    type.Field("offsetRange", &SpecialSegments::offsetRange);
}

// Rows exclude their ends, so with rows 0 to 50 and 50 to 100 a distance of 50 falls back to the
// path's own offset.
float SpecialSegments::GetOffset(int distance) const {
    for (const OffsetRange& row : offsetRange) {
        if (row.Contains(static_cast<float>(distance))) return row.maxOffset;
    }
    return routixSource->SplineOffset();
}

// The pointer leads into the table, so adding rows or resizing can leave it dangling.
const OffsetRange* SpecialSegments::LastRowAt(float distance) const {
    for (auto row = offsetRange.rbegin(); row != offsetRange.rend(); ++row) {
        if (row->Contains(distance)) return &*row;
    }
    return nullptr;
}

void SpecialSegments::SetSpeedThroughout(int kilometresPerHour) {
    offsetRange.resize(1);
    // Infinite ends, because a row from 0 to the length would exclude both of those distances. The
    // row's other limits stay as they were.
    offsetRange[0].start = -engine::Infinity;
    offsetRange[0].end = engine::Infinity;
    offsetRange[0].speedDefault = kilometresPerHour;
}

void SpecialSegments::PrepareNewPath() const {
    routixSource->Path().InitKDTreePath();
}

void SpecialSegments::OnAttach() {
    if (!routixSource) routixSource = Get<Routix::RoutixSource>();
}
