/*
 * Gathers figures about the running game into a tally, and writes them together with the game's
 * present state as one line of JSON. NoteFrame brings in the costs of a frame and looks at the
 * cars, while teleports and collisions arrive through callbacks in between. TakeReport empties the
 * tally, so a report covers the time since the one before. The list of fallen cars, the number of
 * detached parts and the number of reported errors outlive a report, because the next figures are
 * reckoned against them.
 */
#include "playtest/observer.h"

#include <fstream>
#include <numeric>

#include <fmt/format.h>

#include "common/allocation_count.h"
#include "core/config/config.h"
#include "core/core.h"
#include "engine/canvas/pointer.h"
#include "engine/runtime/log.h"
#include "engine/scene/scenes.h"
#include "game/flow/boot/game_manager.h"
#include "game/flow/enums.h"
#include "game/flow/level/level_loader.h"
#include "game/flow/level/level_manager.h"
#include "game/flow/progress/attribute_holder.h"
#include "game/flow/progress/garage_manager.h"
#include "game/flow/progress/levels_config.h"
#include "game/flow/progress/parts.h"
#include "game/vehicles/car/input_manager.h"
#include "game/vehicles/car/vehicle.h"
#include "game/vehicles/car/vehicle_spline_follow.h"
#include "game/vehicles/damage/vehicle_part.h"
#include "game/vehicles/path/routix_source.h"
#include "store/store.h"
#include "ui/windows/ui_service.h"

namespace playtest {

using engine::Ref;
using Managers::LevelManager;
using QNVehiclePhysics::Vehicle;

namespace {

// Puts a backslash before quotes and backslashes, so that a name holding one cannot end the JSON
// string early: a"b becomes "a\"b".
std::string Quote(std::string_view text) {
    std::string quoted = "\"";
    for (const char letter : text) {
        if (letter == '"' || letter == '\\') quoted += '\\';
        quoted += letter;
    }
    return quoted + '"';
}

std::vector<std::string> ShownWindows() {
    std::vector<std::string> keys;
    if (!Core::UI()) return keys;
    for (const auto& window : Core::UI()->GetWindows()) {
        if (window && window->IsVisible()) keys.push_back(Quote(window->Key()));
    }
    return keys;
}

std::vector<std::string> TappableControls() {
    std::vector<std::string> names;
    for (const auto& control : engine::PointerRouter::TappableControls()) names.push_back(Quote(control->Name()));
    return names;
}

// Answers 0 while the attribute has no owner, so the report's field stays a number between two
// levels.
int LevelOf(AttributeType type) {
    const Ref<AttributeBasic> attribute = FindAttribute(type);
    return attribute ? attribute->GetCurrLevel() : 0;
}

float ValueOf(AttributeType type) {
    const Ref<AttributeBasic> attribute = FindAttribute(type);
    return attribute ? attribute->GetCurrValue() : 0;
}

/// The condition of each group of the player car's parts, by the group's name.
std::string DescribeParts(const Ref<Vehicle>& car) {
    const Ref<Parts> parts = car ? car->Get<Parts>() : nullptr;
    std::vector<std::string> entries;
    for (const AttributeTypeVehicle type :
         {AttributeTypeVehicle::Engine, AttributeTypeVehicle::Steering, AttributeTypeVehicle::Attack,
          AttributeTypeVehicle::Brakes, AttributeTypeVehicle::Structure}) {
        const auto attribute = parts ? parts->GetAttribute(type) : nullptr;
        // A group without an attribute is left out. Without a car that goes for all of them, and
        // the result is an empty JSON object.
        if (!attribute) continue;
        const auto& name = engine::TypeOf<AttributeTypeVehicle>().FindEnumerator(static_cast<int>(type))->name;
        entries.push_back(fmt::format("{}: {:.2f}", Quote(name), attribute->GetCurrValue()));
    }
    // Doubled braces stand for literal ones, so the outer pairs print the object's own braces and
    // the inner pair takes the entries.
    return fmt::format("{{{}}}", fmt::join(entries, ", "));
}

int LevelCount() {
    using Levels::LevelsConfig;
    if (!Core::Config()) return 0;
    return Core::Config()->GetDeserializedPropertyTree<LevelsConfig>(LevelsConfig::ConfigKey)->LevelCount();
}

// How far the car is to the side of its path, with the sign telling the side. Zero also stands for
// a car whose path has no source.
float OffsetFromPath(Vehicle& car) {
    if (!car.Spline()->RoutixSource()) return 0;
    const engine::RoutePoint place = car.Spline()->RoutixSource()->SurfaceAt(car.Spline()->DistOnPath());
    // The cross product is perpendicular to both up and forward, so height above the road and
    // distance along it drop out of the dot product.
    return engine::Dot(car.Owner().Position() - place.position, engine::Cross(place.up, place.forward));
}

// The highest resident size that the process has reached, not its present one. If the file or the
// label is missing, the stream has failed by the time the number is read, and size keeps its 0.
long PeakResidentKiB() {
    std::ifstream status("/proc/self/status");
    long size = 0;
    for (std::string word; status >> word && word != "VmHWM:";) continue;
    status >> size;
    return size;
}

/// Whether the player's car stands on the garage's stage, which lies far below the roads, while the garage shows.
bool IsInGarage(const Vehicle& car) {
    const Ref<Managers::GarageManager> garage = Managers::GarageManager::Instance;
    return car.IsPlayer() && garage && garage->Owner().IsActiveInHierarchy();
}

/// Whether the car has gone through the road: it is under the deck, deeper than a wheel can sink. Only cars on the
/// road count: a rival that waits for its turn is put away, inactive, below the world, and the player's car leaves
/// the road for the garage.
bool IsUnderRoad(Vehicle& car) {
    constexpr float Depth = 1.5f;
    constexpr float HalfWidth = 7;
    const Ref<Routix::RoutixSource> road =
        LevelManager::Instance ? LevelManager::Instance->PlayerRoutixSource() : nullptr;
    if (!road || !car.Owner().IsActiveInHierarchy() || IsInGarage(car)) return false;
    const engine::Vec3 position = car.Owner().Position();
    // The place is looked up from the car's position and not from its own distance on its path,
    // since the road is the player's, whichever car is asked about.
    const engine::RoutePoint place = road->SurfaceAt(static_cast<float>(road->Path().GetDistanceKDTree1(position)));
    const engine::Vec3 away = position - place.position;
    // Both limits must hold: a car 2 below the surface and 3 to the side counts as fallen, but one
    // 2 below and 9 to the side is beside the road.
    return engine::Dot(away, place.up) < -Depth &&
           std::abs(engine::Dot(away, engine::Cross(place.up, place.forward))) < HalfWidth;
}

// A running total since the start; DescribeTally subtracts what earlier reports have told.
int ErrorCount() {
    return engine::Log::Count(engine::Log::Severity::Error) + engine::Log::Count(engine::Log::Severity::Exception);
}

}  // namespace

Ref<Vehicle> PlayerCar() {
    return LevelManager::Instance ? LevelManager::Instance->GetPlayer() : nullptr;
}

Ref<AttributeBasic> FindAttribute(AttributeType type) {
    // This attribute belongs to the game and not to the car, so it can be found while there is no
    // car.
    if (type == AttributeType::GoldMult) {
        return GameManager::Instance ? GameManager::Instance->GeneralAttributes()->GetAttribute(type) : nullptr;
    }
    return PlayerCar() ? PlayerCar()->AttHolder()->GetAttribute(type) : nullptr;
}

std::int64_t Balance() {
    return Core::IsInitialized() ? Core::Store()->GetCurrencyCount() : 0;
}

// A window still moving in or out does not count as shown, so whoever waits for it goes on only
// once it has come to rest. ShownWindows, by contrast, lists it as soon as it is visible.
bool IsWindowShown(std::string_view key) {
    const auto window = Core::UI() ? Core::UI()->GetWindow(key) : nullptr;
    return window && window->IsVisible() && !window->IsInTransition();
}

Observer::Observer() {
    GameManager::VehicleTeleported.Add(this, [this] { ++tally.teleports; });
}

void Observer::NoteFrame(double milliseconds, std::uint64_t allocationCount) {
    tally.frameTimes.push_back(milliseconds);
    tally.allocations += allocationCount;
    // Counts frames, not allocations: three frames with 0, 5 and 2 allocations add 7 to
    // allocations and 2 here.
    tally.allocatingFrames += allocationCount > 0 ? 1 : 0;
    tally.minTimeScale = std::min(tally.minTimeScale, engine::Time::Scale());
    if (std::exchange(hierarchyVersion, engine::Object::HierarchyVersion()) != hierarchyVersion) WatchCars();
    if (const Ref<Vehicle> car = PlayerCar()) WatchPlayer(*car);
    for (const Ref<Vehicle>& car : watched) {
        // A car already in fallen is passed over, so it counts once, however long it stays below
        // and however many reports are taken.
        if (car && std::ranges::find(fallen, car) == fallen.end() && IsUnderRoad(*car)) {
            fallen.push_back(car);
            ++tally.fallen;
        }
    }
}

void Observer::NoteDrawing() {
    const engine::DrawCounts counts = engine::Graphics::LastCounts();
    // The two maxima are kept apart and may come from different frames.
    tally.drawn = {std::max(tally.drawn.drawCalls, counts.drawCalls),
                   std::max(tally.drawn.triangles, counts.triangles)};
}

// Cars are roots, so no deep search is needed.
void Observer::WatchCars() {
    // References to destroyed cars turn empty. They are dropped here, or both lists would grow
    // with each level.
    std::erase_if(watched, [](const Ref<Vehicle>& car) { return !car; });
    std::erase_if(fallen, [](const Ref<Vehicle>& car) { return !car; });
    for (const Ref<engine::Object>& root : engine::Scenes::AllRoots()) {
        const Ref<Vehicle> car = root->Get<Vehicle>();
        // A car that is already watched must not get a second callback, or each of its hits would
        // count twice.
        if (!car || std::ranges::find(watched, car) != watched.end()) continue;
        watched.push_back(car);
        // The car that reports the hit decides where the damage goes: the player's own car adds to
        // damageTaken, another car to damageDealt. Which of them it is gets settled once, when the
        // callback is added.
        car->OnVehicleCollision.Add(this, [this, isPlayer = car->IsPlayer()](const CollisionInfo& hit) {
            ++tally.hits;
            (isPlayer ? tally.damageTaken : tally.damageDealt) += hit.damage;
        });
    }
}

void Observer::WatchPlayer(Vehicle& car) {
    tally.maxTilt = std::max(tally.maxTilt, engine::Angle(car.Owner().Up(), engine::Axis::Up));
    const auto isDetached = [](const auto& part) { return part && part->IsDetached(); };
    const auto detached = static_cast<int>(std::ranges::count_if(car.PartsList(), isDetached) +
                                           std::ranges::count_if(car.PartWheels(), isDetached));
    // Only a rise since the last frame counts. If the number goes from 2 to 5, three parts are
    // added; if a fresh car then brings it to 0, nothing is added, and the next part lost counts
    // from there.
    tally.partsLost += std::max(detached - std::exchange(detachedParts, detached), 0);
}

// The two halves come without outer braces, which are added here. They may be evaluated in either
// order, since DescribeState reads nothing of the tally that DescribeTally empties.
std::string Observer::TakeReport() {
    return fmt::format("{{{}, {}}}", DescribeState(), DescribeTally());
}

// Each field is written whether or not a car or a level exists, with -1 for a missing level and 0
// or an empty text for the rest, so a reader of the JSON can rely on the keys. The text ends
// without a comma, which TakeReport adds.
std::string Observer::DescribeState() const {
    const Ref<Vehicle> car = PlayerCar();
    const Ref<LevelManager> level = LevelManager::Instance;
    const EndReason reason = level ? level->GetEndReason() : EndReason::None;

    std::string text = fmt::format(
        R"("time": {:.3f}, "level": {}, "levelCount": {}, "windows": [{}], "controls": [{}], "balance": {}, )",
        engine::Time::RealNow(), LevelLoader::Instance ? LevelLoader::Instance->GetCurrLevelID() : -1, LevelCount(),
        fmt::join(ShownWindows(), ", "), fmt::join(TappableControls(), ", "), Balance());
    text +=
        fmt::format(R"("upgrades": {{"Fuel": {}, "Health": {}, "GoldMult": {}}}, "health": {:.2f}, "fuel": {:.2f}, )",
                    LevelOf(AttributeType::Fuel), LevelOf(AttributeType::Health), LevelOf(AttributeType::GoldMult),
                    ValueOf(AttributeType::Health), ValueOf(AttributeType::Fuel));
    text += fmt::format(
        R"("lane": {}, "offset": {:.3f}, "speed": {:.2f}, "distance": {}, "lap": {}, "car": {}, "parts": {}, )",
        engine::ToInt(InputManager::CurrentLane()), car ? OffsetFromPath(*car) : 0, car ? car->GetCurrSpeed() : 0,
        car ? car->Spline()->DistOnPath() : 0, level ? level->LoopCount() : 0, Quote(car ? car->Name() : ""),
        DescribeParts(car));
    return text + fmt::format(R"("timeScale": {:.3f}, "endReason": {}, "objects": {})", engine::Time::Scale(),
                              Quote(engine::TypeOf<EndReason>().FindEnumerator(static_cast<int>(reason))->name),
                              engine::Scenes::ObjectCount());
}

std::string Observer::DescribeTally() {
    Tally past = std::exchange(tally, {});
    // Read before the placeholder below goes in, so a report without frames still says 0 frames.
    const std::size_t frames = past.frameTimes.size();
    std::vector<double>& times = past.frameTimes;
    // One zero keeps the mean from dividing by zero and gives the percentile and the maximum an
    // element to read.
    if (times.empty()) times.push_back(0);
    // The percentile and the maximum are picked by position. Of 200 frames the p99 is at index
    // 198, the second largest; with 100 frames or fewer it is the same as the maximum.
    std::ranges::sort(times);
    // Read once, so that the number reported and the new base for the next report agree: after
    // totals of 3 and then 5, the second report says 2.
    const int errors = ErrorCount();

    std::string text =
        fmt::format(R"("frames": {}, "frameMs": {{"mean": {:.4f}, "p99": {:.4f}, "max": {:.4f}}}, "allocations": {}, )"
                    R"("allocatingFrames": {}, )",
                    frames, std::reduce(times.begin(), times.end()) / static_cast<double>(times.size()),
                    times[times.size() * 99 / 100], times.back(), past.allocations, past.allocatingFrames);
    text +=
        fmt::format(R"("drawCalls": {}, "triangles": {}, "hits": {}, "damageDealt": {:.1f}, "damageTaken": {:.1f}, )",
                    past.drawn.drawCalls, past.drawn.triangles, past.hits, past.damageDealt, past.damageTaken);
    std::vector<std::string> lost;
    lost.reserve(past.lostPresses.size());
    for (const std::string& control : past.lostPresses) lost.push_back(Quote(control));
    // The smallest time scale starts at infinity, which JSON cannot express. Taking the present
    // scale into account gives a finite number even when no frame has run since the last report.
    return text +
           fmt::format(R"("partsLost": {}, "teleports": {}, "fallen": {}, "maxTilt": {:.2f}, "minTimeScale": {:.3f}, )"
                       R"("lostPresses": [{}], "errors": {}, "heapKiB": {}, "residentKiB": {})",
                       past.partsLost, past.teleports, past.fallen, past.maxTilt,
                       std::min(past.minTimeScale, engine::Time::Scale()), fmt::join(lost, ", "),
                       errors - std::exchange(reportedErrors, errors), HeapBytes() / 1024, PeakResidentKiB());
}

}  // namespace playtest
