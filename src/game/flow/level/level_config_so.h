/*
 * Keeps the rules of one level as plain values with defaults, which other code reads through const
 * getters. The level manager takes the lap limit, the level type and the gold factors from here,
 * and the lap counter decides from the lap limit and the win rule whether to show itself. A level
 * that changes nothing is neutral: each multiplier is 1 and laps have no limit. No setter exists,
 * so a run cannot alter its rules through this class.
 */
#pragma once

#include "engine/content/assets.h"
#include "engine/reflection/type.h"
#include "game/flow/enums.h"

class SingleTask;
// Declared without its values, a scoped enum is still a complete type based on int, so RunTasks
// can take it by value. The full definition must keep int underneath.
enum class InvokeType;

namespace engine {
class Sprite;
}

namespace QNVehiclePhysics {
class Vehicle;
}

/// How screens present one of a level's rivals.
struct EnemyRow {
    static void Describe(engine::Type<EnemyRow>& type);

    engine::Ref<QNVehiclePhysics::Vehicle> vehicleTemplate;
    std::shared_ptr<engine::Sprite> driverIcon;
    std::shared_ptr<engine::Sprite> vehIcon;
};

/// The rules of one level.
class LevelConfigSO : public engine::Asset {
public:
    // Lies below any real lap count, so a test such as LoopCountMax() >= 2 is false for a level
    // without a limit.
    static constexpr int NoLapLimit = -1;

    static void Describe(engine::Type<LevelConfigSO>& type);

    /// Logs and throws when the level has no such rival.
    const EnemyRow& GetEnemy(FaceType faceType) const;
    void RunTasks(InvokeType invokeType) const;

    int LoopCountMax() const { return loopCountMax; }
    bool WinOnEnd() const { return winOnEnd; }
    LevelType GetLevelType() const { return levelType; }
    // Returns the field as it stands, None included, so the fallback to GetLevelType is up to the
    // caller.
    LevelType StartWindowType() const { return startWindowType; }

    float DamageMultiplier() const { return damageMultiplier; }
    float DamageMultiplier_Player() const { return damageMultiplier_Player; }
    float DamageMultiplier_Bot() const { return damageMultiplier_Bot; }
    float DamageMultiplier_Track() const { return damageMultiplier_Track; }
    float DamageMultiplier_Obstacle() const { return damageMultiplier_Obstacle; }
    float DamageMultiplier_Untagged_Player() const { return damageMultiplier_Untagged_Player; }
    float DamageMultiplier_Untagged_Bot() const { return damageMultiplier_Untagged_Bot; }
    float BaseDamageForDamageableObjects() const { return baseDamageForDamageableObjects; }

    float FuelUpdateEveryDistance() const { return fuelUpdateEveryDistance; }
    float FuelLostEveryDist() const { return fuelLostEveryDist; }
    bool TimeMode() const { return timeMode; }
    float TickEvery() const { return tickEvery; }
    float FuelLostEveryTick() const { return fuelLostEveryTick; }

    float DmgToCoinLevel() const { return dmgToCoinLevel; }
    float FuelToCoinLevel() const { return fuelToCoinLevel; }
    float PickupToCoinLevel() const { return pickupToCoinLevel; }
    float DestroyableToCoinLevel() const { return destroyableToCoinLevel; }

private:
    int loopCountMax = NoLapLimit;
    /// Whether the last lap's finish is a win.
    bool winOnEnd = false;
    bool botCanWinOnEnd = false;
    LevelType levelType = LevelType::SmashAllCars;
    /// With `None` the level's type decides.
    LevelType startWindowType = LevelType::None;
    bool showEnemyIcons = true;
    bool showRateUs = false;

    float damageMultiplier = 1;
    float damageMultiplier_Player = 1;
    float damageMultiplier_Bot = 1;
    float damageMultiplier_Track = 1;
    float damageMultiplier_Obstacle = 1;
    float damageMultiplier_Untagged_Player = 1;
    float damageMultiplier_Untagged_Bot = 1;
    float baseDamageForDamageableObjects = 5;

    /// Fuel is charged every so many metres, or in `timeMode` every so many seconds.
    float fuelUpdateEveryDistance = 5;
    // With the defaults, 100 metres make 20 charges of 0.1, which is 2 units of fuel.
    float fuelLostEveryDist = 0.1f;
    bool timeMode = false;
    float tickEvery = 1;
    float fuelLostEveryTick = 0.1f;

    // LevelManager multiplies these by the run's gold after it has raised small amounts to 1. A
    // factor of 0 therefore switches that source of gold off.
    float dmgToCoinLevel = 1;
    float fuelToCoinLevel = 1;
    float pickupToCoinLevel = 1;
    float destroyableToCoinLevel = 1;

    std::vector<std::shared_ptr<SingleTask>> singleTasks;
    engine::OrderedMap<FaceType, EnemyRow> enemiesDict;
};
