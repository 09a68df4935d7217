#pragma once

#include "engine/scene/component.h"
#include "game/flow/enums.h"

class LevelConfigSO;

namespace engine {
class Camera;
}

namespace Levels {
class LevelData;
}

namespace QNVehiclePhysics {
class Vehicle;
class VehicleSplineFollow;
}  // namespace QNVehiclePhysics

namespace Routix {
class RoutixSource;
}

namespace Managers {

/// What the finish says about a lap.
struct LoopEndInfo {
    void Clear() { botWasFirst = false; }

    bool botWasFirst = false;
};

/// Runs one level, with which it is created and destroyed: places the player's car, starts the run, counts its gold
/// and laps, and ends it. It switches its own object off after the last lap, so that object must hold nothing else.
class LevelManager : public engine::Component {
public:
    static void Describe(engine::Type<LevelManager>& type);

    static inline engine::Ref<LevelManager> Instance;
    static inline engine::Event<> InstanceInitialized;
    /// After every change of `counter_collected`.
    static inline engine::Event<> OnUpdateCounter;

    /// Starts the run. A level has only one, so a second call does nothing.
    virtual void StartLevel();
    virtual void RestartLevel();
    /// For the finish: ends the run, or leads to a pit stop.
    virtual void OnLoopEnd(LoopEndInfo info);
    /// For the pit stop, once it has hidden: brings back the camera, re-arms the finish and starts the engine.
    void StartNextLap();
    /// Ends the run if the level's type says that this reason does. Throws for `NoFuel`.
    void CheckIf_Win(EndReason endReason);
    /// Ends the run if the tank is empty.
    void CheckIf_Lose();
    /// Ends the run; the end screen follows after a wait in real time. The first end counts.
    void FinishLevel_End(EndReason endReason);

    bool HasStarted() const { return hasStarted; }
    bool HasEnded() const { return hasEnded; }
    bool IsInPitStop() const { return isInPitStop; }
    bool CheckIf_WasNewRecord() const { return newRecord; }
    EndReason GetEndReason() const { return endReason_temp; }
    LevelType GetLevelType() const;
    int FinishOnLoop() const;
    engine::Ref<QNVehiclePhysics::Vehicle> GetPlayer() const { return playerVehicle; }
    engine::Ref<engine::Camera> GetMetaCamera() const { return metaCamera; }
    void SetMetaCamera(engine::Ref<engine::Camera> camera) { metaCamera = camera; }
    const std::shared_ptr<LevelConfigSO>& Config() const { return config; }
    const engine::Ref<QNVehiclePhysics::Vehicle>& CarTemplate() const { return carTemplate; }
    const engine::Ref<engine::Object>& PlayerSpawn() const { return playerSpawn; }
    const engine::Ref<Routix::RoutixSource>& PlayerRoutixSource() const { return playerRoutixSource; }
    int LoopCount() const { return loopCount; }
    int DrivenDist() const { return drivenDist; }
    int DrivenDistRecord() const { return drivenDistRecord; }
    int StartDistance() const { return startDistance; }
    /// Metres from the spawn over the whole run, to this distance along the player's path in the present lap.
    int DrivenSoFar(float distanceOnPath) const;
    /// Metres of the laps that have been finished.
    int DrivenInEarlierLaps() const { return drivenInEarlierLaps; }
    float Counter_collected() const { return counter_collected; }
    float Counter_GoldFromPickup() const { return counter_GoldFromPickup; }
    float Counter_GoldFromDestroyable() const { return counter_GoldFromDestroyable; }
    float Counter_GoldFuel() const { return counter_GoldFuel; }

    /// Makes the car the player's, on the player's path.
    void AdoptPlayer(engine::Ref<QNVehiclePhysics::Vehicle> car);
    /// The next lap begins to count.
    void CountLap() { ++loopCount; }

    /// Replaces the player's car with the one that is selected now.
    void RespawnPlayer();
    void SetPlayerToInitPos();
    /// Copies the spawn's pose into the saved one, and back.
    void SavePlayerSpawn();
    void SetSpawnPointPlayerToInit();
    /// Puts the car on the road: where it left that, or else this far ahead.
    void TeleportPlayerToPath(float offsetForward);
    /// Puts the car on the nearest point of the whole road.
    void TeleportPlayerToPath();
    void TeleportPlayerTo(const engine::Vec3& position, const engine::Vec3& direction);

    // A value between 0 and 1 counts as 1.
    void UpdateCounter_Pickup(float value);
    void UpdateCounter_Destroyable(float value);
    void UpdateCounter_Hit(float value);
    void UpdateCounter_Collected(float value);
    /// The fuel gold: a share for each lane change, and shares for the time driven.
    void UpdateCounter_Fuel(float shares = 1);
    /// Real time, so that slow motion pays as much as any other second. A stalled frame counts as the longest one.
    void UpdateCounter_FuelDriven(float realSeconds);

    /// Takes the distance along the player's path at which the run ended, in its last lap.
    void UpdateDrivenRecord(int value);
    /// Stands the marker at the level's record, if there is one.
    void SetRecordMarker();
    void ResetData();

    engine::Event<> OnLevelStartPart1;
    engine::Event<> OnLevelStart;
    /// A finish has been dealt with: a `Run` is won, or the pit stop is on show.
    engine::Event<> OnLevelLoopEnd;
    /// A lap starts after a pit stop.
    engine::Event<> OnLevelNewLoop;
    engine::Event<> OnLevelEndedBeforeDialog;
    /// The end screen has been opened.
    engine::Event<EndReason> OnLevelFinishStatus;
    engine::Event<> OnLevelRestart;
    /// The controller is being destroyed.
    engine::Event<> OnLevelEnd;

private:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnDestroy() override;

    void SetPlayer();
    void SetCamera();
    void StartLevel_Part2();
    void InitDistances();
    /// Metres from where the present lap began to the finish.
    float LapLength() const;
    engine::Task<> EnterPitStop();
    engine::Routine SetMetaViewTask();
    engine::Task<> OpenEndScreen();
    void RecordResult();

    std::shared_ptr<LevelConfigSO> config;
    /// A car that the level insists on, in place of the selected one.
    engine::Ref<QNVehiclePhysics::Vehicle> carTemplate;
    engine::Ref<engine::Object> playerSpawn;
    engine::Ref<Routix::RoutixSource> playerRoutixSource;
    engine::Ref<Routix::RoutixSource> cameraRoutixSource;
    engine::Ref<engine::Camera> metaCamera;
    /// Both are there from the controller's first frame on.
    engine::Ref<QNVehiclePhysics::Vehicle> playerVehicle;
    engine::Ref<QNVehiclePhysics::VehicleSplineFollow> playerSplineFollow;

    /// The lap, counted from 1.
    int loopCount = 1;
    /// Metres from the spawn over all its laps: of the run that has ended, and the level's best.
    int drivenDist = 0;
    int drivenDistRecord = 0;
    /// Where the spawn and the finish lie on the player's path, and the way between them. Set when the run starts.
    int startDistance = 0;
    /// Where the present lap began on the player's path, and the metres of the laps before it.
    int lapStartDistance = 0;
    int drivenInEarlierLaps = 0;
    float metaDistance = 0;
    float levelDistance = 0;

    /// The run's gold, and its shares. The gold for driving is kept apart.
    float counter_collected = 0;
    float counter_GoldFromPickup = 0;
    float counter_GoldFromDestroyable = 0;
    float counter_GoldFromHit = 0;
    float counter_GoldFuel = 0;

    EndReason endReason_temp = EndReason::None;

    /// Starts the car at the saved pose instead of the spawn.
    bool moveToSaved = false;
    engine::Vec3 playerPosInit;
    engine::Quat playerRotInit;
    engine::Ref<engine::Object> recordMarker;
    /// The progress of this level, whatever is current by the time the run is recorded. Null outside the catalogue.
    std::shared_ptr<Levels::LevelData> levelData;
    bool newRecord = false;
    bool hasStarted = false;
    bool isInPitStop = false;
    bool hasEnded = false;
    bool isResultPending = false;
};

}  // namespace Managers
