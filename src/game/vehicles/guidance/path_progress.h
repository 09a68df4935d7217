#pragma once

#include "engine/scene/component.h"

namespace engine {
class Slider;
}

namespace QNVehiclePhysics {
class Vehicle;
}

namespace Routix {
class RoutixSource;
}

/// The HUD's bar from the start of the lap to the finish, with the level's record on it and a marker at that spot of
/// the road. Its object must be active before the first level loads.
class PathProgress : public engine::Component {
public:
    static void Describe(engine::Type<PathProgress>& type);

    /// Measures the level that has just been set up.
    void Init();
    void SetActiveRecordSlider(bool state);
    void SetRecordMarker(bool state);

private:
    void OnCreate() override;
    void OnFrame() override;
    void OnDestroy() override;
    void OnPlayerLoaded(engine::Ref<QNVehiclePhysics::Vehicle> vehicle) { veh = vehicle; }
    /// Measures the lap that starts where the car stands.
    void BeginLap();

    /// The way from the start to a distance along the path.
    float FromStart(float distance) const;
    float ShareOfRun(float metres) const { return pathLenght > 0 ? metres / pathLenght : 0; }

    engine::Ref<engine::Slider> progress;
    /// Its object is active only while the record stands.
    engine::Ref<engine::Slider> progressRecord;

    engine::Ref<QNVehiclePhysics::Vehicle> veh;
    engine::Ref<Routix::RoutixSource> path;
    engine::Ref<engine::Object> recordMarker;
    /// Where the present lap began along the path.
    int startDistance = 0;
    /// Both from the start of the present lap.
    float pathLenght = 0;
    float recordDistance = 0;
};
