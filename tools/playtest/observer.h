#pragma once

#include <string>
#include <vector>

#include "engine/render/graphics.h"
#include "engine/scene/component.h"

class AttributeBasic;
enum class AttributeType;

namespace QNVehiclePhysics {
class Vehicle;
}

namespace playtest {

/// The player's car; empty between two levels.
engine::Ref<QNVehiclePhysics::Vehicle> PlayerCar();
/// The attribute of the player's car or of the game; empty while its owner is missing.
engine::Ref<AttributeBasic> FindAttribute(AttributeType type);
std::int64_t Balance();
bool IsWindowShown(std::string_view key);

/// Watches the game from frame to frame, and tells how it stands and what has happened.
class Observer : public engine::Tracked {
public:
    Observer();

    void NoteFrame(double milliseconds, std::uint64_t allocationCount);
    void NoteDrawing();
    /// A press that the game took for a quick tap meant for something else, and so dropped.
    void NoteLostPress(std::string control) { tally.lostPresses.push_back(std::move(control)); }
    /// One line of JSON. The tallies start afresh.
    std::string TakeReport();

private:
    struct Tally {
        std::vector<double> frameTimes;
        std::uint64_t allocations = 0;
        int allocatingFrames = 0;
        engine::DrawCounts drawn;
        int hits = 0;
        int partsLost = 0;
        int teleports = 0;
        int fallen = 0;
        float damageDealt = 0;
        float damageTaken = 0;
        float maxTilt = 0;
        float minTimeScale = engine::Infinity;
        std::vector<std::string> lostPresses;
    };

    void WatchCars();
    void WatchPlayer(QNVehiclePhysics::Vehicle& car);
    std::string DescribeState() const;
    std::string DescribeTally();

    Tally tally;
    std::vector<engine::Ref<QNVehiclePhysics::Vehicle>> watched;
    /// Those that have gone through the road, and are counted.
    std::vector<engine::Ref<QNVehiclePhysics::Vehicle>> fallen;
    std::uint64_t hierarchyVersion = 0;
    int detachedParts = 0;
    int reportedErrors = 0;
};

}  // namespace playtest
