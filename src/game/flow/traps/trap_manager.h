#pragma once

#include "engine/scene/component.h"

class Trap;
class TrapElementVehicle;
class TrapMeta;

namespace QNVehiclePhysics {
class Vehicle;
}

/// The moments of a run that a level's traps are told of.
class ITrapManager {
public:
    virtual ~ITrapManager() = default;

    virtual void OnLevelStart() = 0;
    virtual void OnReset() = 0;
    virtual void OnTrapExit() = 0;
    virtual void OnLoopEnd() = 0;
};

namespace Managers {

/// Knows a level's traps and its finish. It prepares the next trap as the player leaves one, and relays rivals from
/// the element that they have served to the next that can use them.
class TrapManager : public engine::Component, public ITrapManager {
public:
    using VehicleRef = engine::Ref<QNVehiclePhysics::Vehicle>;

    static void Describe(engine::Type<TrapManager>& type);

    void OnLevelStart() override;
    void OnReset() override;
    void OnTrapEnter(engine::Ref<Trap> trap) { currentTrap = trap; }
    void OnTrapExit() override;
    void OnLoopEnd() override;

    void AddToTrapElementVehicleList(engine::Ref<TrapElementVehicle> element, bool reorder);
    /// Switches the traps that are not active, and leaves the others alone.
    void SetActiveTraps(bool state);
    void SetTrapMeta(engine::Ref<TrapMeta> finish) { trapMeta = finish; }
    engine::Ref<TrapMeta> GetTrapMeta() const { return trapMeta; }
    static VehicleRef GetPlayerVehicle();

    // Each search takes the first that can be prepared ahead of the player, or else the first that can be at all.
    /// Failing that, the first trap.
    engine::Ref<Trap> GetNextTrap() const;
    engine::Ref<TrapElementVehicle> GetNextTrapElementVehicle() const;
    engine::Ref<TrapElementVehicle> GetNextTrapElementForBot(VehicleRef botTemplate) const;

    void PrepareNextTrap();
    void PrepareNextBotTrap();
    void MoveBotToNextElement(VehicleRef botTemplate);
    void MoveAllBotsToElements();

    // Each sort puts what lies beyond the place first, and then the rest, both in the order of the road.
    void SortTrapsByPlayerPos();
    void SortTrapElementVehicleByPlayerPos();
    void SortTrapsByMetaPos();
    void SortTrapElementsVehicleByMetaPos();

    /// Remembers the player's car, its camera and the trap that it is in.
    void SavePlayerStage();
    void SetSavedStage();

    static inline engine::Ref<TrapManager> Instance;

    const std::vector<engine::Ref<Trap>>& Traps() const { return traps; }
    const std::vector<engine::Ref<TrapElementVehicle>>& TrapElementVehicleList() const {
        return trapElementVehicleList;
    }
    const engine::Ref<Trap>& CurrentTrap() const { return currentTrap; }

private:
    struct Stage {
        engine::Vec3 position{};
        engine::Quat rotation{};
        engine::Vec3 velocity{};
        float health = 0;
        engine::Ref<Trap> trap;
    };

    void OnCreate() override;
    void OnEnable() override { Instance = this; }
    void OnFirstFrame() override;

    /// Unless content lists them, every trap of the level.
    std::vector<engine::Ref<Trap>> traps;
    std::vector<engine::Ref<TrapElementVehicle>> trapElementVehicleList;
    /// The trap that the player is inside.
    engine::Ref<Trap> currentTrap;
    engine::Ref<TrapMeta> trapMeta;
    engine::Ref<Trap> firstTrap;
    Stage saved;
};

}  // namespace Managers
