#include "game/vehicles/path/path_placement.h"

#include "engine/runtime/log.h"
#include "game/vehicles/path/routix_source.h"

namespace Routix {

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
    if (!along) along = RoutixSource::FindRoad(Owner());
    if (!along) return engine::Log::Error("{} has no path to stand by", Owner().Path());
    const engine::RoutePoint place = along->SurfaceAt(distance, lane);
    Owner().SetPose(place.position + place.up * height,
                    engine::LookRotation(place.forward, place.up) * engine::AngleAxis(turn, engine::Axis::Up));
}

}  // namespace Routix
