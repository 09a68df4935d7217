#pragma once

#include "engine/scene/component.h"

namespace QNVehiclePhysics {
class Vehicle;
}

namespace Managers {

/// Makes the player's car, and pools the rivals by their templates. All of them end with the level.
class VehiclesManager : public engine::Component {
public:
    using VehicleRef = engine::Ref<QNVehiclePhysics::Vehicle>;

    /// Replaces the player's car by the level's own, or else by the one that the player has chosen.
    VehicleRef InstantiatePlayerCar();
    /// Takes over the level controller's car.
    void AssignPlayer();

    /// Makes one rival of a template that has none yet.
    void PoolTemplate(VehicleRef botTemplate);
    /// In the order in which they were pooled.
    std::vector<VehicleRef> PooledTemplates() const;
    /// The first rival that no trap has started, repaired if it was hurt, or else a new one.
    VehicleRef GetBot(VehicleRef botTemplate);
    VehicleRef SpawnBot(VehicleRef botTemplate);
    static void DespawnBot(VehicleRef bot);

    void HealBots();
    void StopEngineAllVehicles();
    void KillAllBots();
    /// Destroys the rivals and forgets the player's car.
    void ClearManager();

    static inline engine::Ref<VehiclesManager> Instance;

    const VehicleRef& Player() const { return player; }

private:
    struct Pool {
        VehicleRef botTemplate;
        std::vector<VehicleRef> bots;
    };

    void OnCreate() override;

    Pool& PoolOf(VehicleRef botTemplate);
    VehicleRef InstantiateBot(Pool& pool);
    std::vector<VehicleRef> LivingBots() const;
    /// Those, and then the player's car.
    std::vector<VehicleRef> LivingCars() const;
    void ConnectAllPartsBeforeDestroy();
    void DestroyAllVehicles();

    VehicleRef player;
    std::vector<Pool> pools;
};

}  // namespace Managers
