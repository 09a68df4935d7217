#pragma once

#include "engine/scene/component.h"

namespace Routix {

class RoutixSource;

/// Stands its object on a road by distance and lane, facing along it. That happens before any creation hook runs, even
/// if the object is inactive.
class PathPlacement : public engine::Component {
public:
    static void Describe(engine::Type<PathPlacement>& type);

    /// The pose that it would give its object some metres further on, and some lanes to the right.
    std::pair<engine::Vec3, engine::Quat> PoseAt(float further, float lanesRight) const;
    void Place(engine::Object& object, float further = 0, float lanesRight = 0) const;

    const engine::Ref<RoutixSource>& Along() const { return along; }
    float Distance() const { return distance; }
    float Lane() const { return lane; }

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

/// Makes a row of copies of a template, from the `PathPlacement` on its object onwards.
class PathRow : public engine::Component {
public:
    static void Describe(engine::Type<PathRow>& type);

private:
    void OnCreate() override;

    engine::Ref<engine::Object> item;
    int count = 1;
    float spacing = 6;
    /// The lanes by which the last copy lies to the right of the first.
    float shift = 0;
};

}  // namespace Routix
