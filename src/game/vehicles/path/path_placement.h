#pragma once

#include "engine/scene/component.h"

namespace Routix {

class RoutixSource;

/// Stands its object on a road by distance and lane, facing along it. That happens before any creation hook runs, even
/// if the object is inactive.
class PathPlacement : public engine::Component {
public:
    static void Describe(engine::Type<PathPlacement>& type);

private:
    void OnAttach() override;

    /// The level's road, unless content names another path.
    engine::Ref<RoutixSource> along;
    float distance = 0;
    float lane = 0;
    /// Metres above the surface.
    float height = 0;
    /// Degrees to the right.
    float turn = 0;
};

}  // namespace Routix
