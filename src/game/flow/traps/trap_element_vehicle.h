#pragma once

#include "game/flow/traps/trap.h"

namespace QNVehiclePhysics {
class Vehicle;
}
namespace Routix {
class RoutixSource;
}

/// Where a rival of one kind waits, and the way that it then takes.
struct EnemySpawnPoint {
    static void Describe(engine::Type<EnemySpawnPoint>& type);

    engine::Ref<QNVehiclePhysics::Vehicle> enemyTemplate;
    engine::Ref<engine::Object> spawnPoint;
    engine::Ref<Routix::RoutixSource> path;
    /// The rival that waits here, or drives from here.
    engine::Ref<QNVehiclePhysics::Vehicle> currVeh;
};

/// Parks rivals when its trap is prepared, starts them when it is entered, and passes them on when it is left.
class TrapElementVehicle : public TrapElement {
public:
    using VehicleRef = engine::Ref<QNVehiclePhysics::Vehicle>;

    static void Describe(engine::Type<TrapElementVehicle>& type);

    void OnPrepare() override;
    void OnTrapExit() override;
    void OnResetTrap() override;
    bool CheckIf_CanBePrepared() const override;
    bool CheckIf_CanBeActivated() const override;

    bool CheckIf_HasSpawnFor(VehicleRef botTemplate) const;
    /// Parks a rival on the first point for that template, unless that point has one.
    void SpawnVehicle(VehicleRef botTemplate);

    const std::vector<EnemySpawnPoint>& EnemiesList() const { return enemiesList; }

protected:
    void OnCreate() override;
    void Activate() override;

    std::vector<EnemySpawnPoint> enemiesList;

private:
    /// A free rival, taken away from any element at which it was waiting.
    static VehicleRef TakeBot(VehicleRef botTemplate);
};
