#pragma once

#include <string>

#include "engine/support/sandbox.h"
#include "game/vehicles/car/vehicle.h"

class GlobalConfigSO;
class LevelConfigSO;

namespace Routix {
class RoutixSource;
}

/// A bare road with the real player's car, input and camera on it. The game's, the level's and the screens' managers
/// only hold their settings, at the class defaults, so nothing starts, ends or shows by itself.
class TestTrack {
public:
    using Vehicle = QNVehiclePhysics::Vehicle;

    static constexpr float StartDistance = 30;
    static constexpr const char* Straight = "[[0, 1, 0], [0, 1, 4000.5]]";

    /// The path and the segments are written as in content. The player stands at the start with the engine off.
    explicit TestTrack(Sandbox& sandbox, const std::string& path = Straight, const std::string& segments = "[]");

    /// A bot that drives from one distance and lane towards another.
    engine::Ref<Vehicle> AddBot(engine::Vec2 from, engine::Vec2 to, const std::string& model = "cars/bot");
    /// A model whose car has some fields of its own, written as in content, over those of another.
    std::string Variant(const std::string& model, const std::string& vehicleFields);
    /// A solid box that stands on the road.
    engine::Ref<engine::Object> AddBlock(float distance, float lane, const std::string& tag);

    /// Metres from the path to the right.
    float Offset() const;
    /// Degrees by which a car leans from the upright.
    static float Tilt(const Vehicle& car);

    std::shared_ptr<GlobalConfigSO> global;
    std::shared_ptr<LevelConfigSO> rules;
    engine::Ref<Routix::RoutixSource> road;
    engine::Ref<Vehicle> player;

private:
    engine::Ref<engine::Object> Spawn(const std::string& text);
    engine::Ref<Vehicle> PlaceCar(const std::string& model, engine::Ref<Routix::RoutixSource> path, float distance);

    Sandbox& sandbox;
    int spawnCount = 0;
};
