/*
 * Stands objects by a path, from a distance along it, a lane and a height above its surface. A
 * placement poses its owner when it is attached, and a row on the same object asks that placement
 * for the pose of each copy it creates.
 */
#include "game/vehicles/path/path_placement.h"

#include "engine/content/content_node.h"
#include "engine/runtime/log.h"
#include "engine/scene/instantiate.h"
#include "game/vehicles/path/routix_source.h"

namespace Routix {
namespace {

/// At the usual spacing, a row this long runs for some kilometres; the packaged levels use a dozen at most.
constexpr double LongestRow = 1000;

}  // namespace

void PathPlacement::Describe(engine::Type<PathPlacement>& type) {
    type.Field("along", &PathPlacement::along);
    type.Field("distance", &PathPlacement::distance);
    type.Field("lane", &PathPlacement::lane);
    type.Field("height", &PathPlacement::height);
    type.Field("turn", &PathPlacement::turn);
}

void PathPlacement::OnAttach() {
    // A template is left alone, since each of its copies is placed anyway.
    if (!Owner().GetScene()) return;
    // The road that is found is kept, because PoseAt needs it for later calls too.
    if (!along) along = RoutixSource::FindRoad(Owner());
    if (!along) return engine::Log::Error("{} has no path to stand by", Owner().Path());
    Place(Owner());
}

std::pair<engine::Vec3, engine::Quat> PathPlacement::PoseAt(float further, float lanesRight) const {
    const engine::RoutePoint place = along->SurfaceAt(distance + further, lane + lanesRight);
    // The height is measured along the surface's own up, so on a banked road the object leans with
    // it.
    return {place.position + place.up * height,
            engine::LookRotation(place.forward, place.up) * engine::AngleAxis(turn, engine::Axis::Up)};
}

void PathPlacement::Place(engine::Object& object, float further, float lanesRight) const {
    const auto [position, rotation] = PoseAt(further, lanesRight);
    object.SetPose(position, rotation);
}

void PathRow::Describe(engine::Type<PathRow>& type) {
    type.Field("item", &PathRow::item);
    type.Field("count", &PathRow::count).Attribute(engine::NumberRange{0, LongestRow});
    type.Field("spacing", &PathRow::spacing);
    type.Field("shift", &PathRow::shift);
}

void PathRow::OnCreate() {
    const PathPlacement& placement = *Get<PathPlacement>();
    for (int index = 0; index < count; ++index) {
        const auto step = static_cast<float>(index);
        const float share = engine::InverseLerp(0, static_cast<float>(count - 1), step);
        // The sideways shift eases in and out over the row. With a count of 5 and a shift of 2,
        // the first copy is not shifted, the middle one has a share of 0.5 and stands one lane
        // over, and the last stands two over.
        const auto [position, rotation] = placement.PoseAt(step * spacing, engine::SmoothStep(0, shift, share));
        engine::Instantiate(item, {.parent = &Owner(), .position = position, .rotation = rotation});
    }
}

}  // namespace Routix
