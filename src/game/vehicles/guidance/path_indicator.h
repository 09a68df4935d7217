#pragma once

#include <vector>

#include "engine/scene/component.h"

namespace _Scripts_::SOScripts {
class PathIndicatorConfig;
}

namespace engine {
class Text;
}

namespace QNVehiclePhysics {
class Vehicle;
}

namespace Routix {
class RoutixSource;
}

/// A sign by the road that tells how far the player has come.
class DistanceDisplayer : public engine::Component {
public:
    static void Describe(engine::Type<DistanceDisplayer>& type);

    void SetText(int value);

private:
    engine::Ref<engine::Text> text;
};

/// Marks the way ahead with arrows on both borders, markers on the lane lines and distance signs. It sits on the object
/// of the player's path. The places are worked out once for every metre, and a few pooled markers roll along them.
class PathIndicator : public engine::Component {
public:
    static void Describe(engine::Type<PathIndicator>& type);

    void CacheLocations();
    void ClearCache() { locations.clear(); }
    /// How far from the path the borders lie.
    float GetOffset(int distance) const;
    /// The first placement. It is put off until the markers exist.
    void SetPointersAtStart();
    void PointersUpdate();
    /// Returns the arrows and the lane-line markers to their pools. The signs stay.
    void DespawnAll();

    /// Stands a right arrow over the middle of the road, `index + 1` spacings beyond a distance.
    void UpdateArrowPos(int index, int startDistance);
    /// Tints the arrows by how near the rearmost is, compared with the foremost.
    void UpdateArrowsColor();

private:
    using Markers = std::vector<engine::Ref<engine::Object>>;

    /// The places of the markers at one metre of the path. All of them face along it.
    struct Locations {
        engine::Quat rotation;
        engine::Vec3 rightBorder;
        engine::Vec3 leftBorder;
        std::vector<engine::Vec3> lines;
    };

    void OnCreate() override;
    void OnFirstFrame() override { Start(CreateMarkers()); }
    void OnFrame() override { PointersUpdate(); }
    void OnDestroy() override;
    void OnPlayerLoaded(engine::Ref<QNVehiclePhysics::Vehicle> vehicle) { veh = vehicle; }

    engine::Routine CreateMarkers();
    /// Null beyond the ends of the path.
    const Locations* LocationsAt(int distance) const;
    int LookBackDistance() const;
    void PlaceMarkersFrom(int distance);
    /// Moves the rearmost pair of arrows to a distance.
    void PlaceArrows(int distance);
    /// Moves the oldest row of lane-line markers to a distance.
    void PlaceLineRow(int distance);
    void PlaceSigns();
    void PlaceSign(engine::Ref<engine::Object> original, const engine::Vec3& position, const engine::Vec3& ahead,
                   int label);

    std::shared_ptr<_Scripts_::SOScripts::PathIndicatorConfig> config;

    engine::Ref<Routix::RoutixSource> path;
    engine::Ref<QNVehiclePhysics::Vehicle> veh;
    /// By metre.
    std::vector<Locations> locations;
    /// From the rearmost to the foremost.
    Markers arrows;
    Markers arrowsLeft;
    Markers lineMarkers;
    Markers signs;
    /// The next of the lane-line markers to move.
    std::size_t takenObjectIndex = 0;

    /// Metres along the path: of the player's look-back point, the foremost arrow and the oldest row of markers.
    int playerDistOnPath = 0;
    int frontArrowDistance = 0;
    int oldestRowDistance = 0;
    bool inited = false;
    bool isPlacementDue = false;
    bool pointersPlaced = false;
};
