/*
 * Carries a level from its creation to the running race and keeps its distances and gold. OnCreate
 * publishes the instance, OnFirstFrame makes the car, places it and ties the camera to it, and
 * StartLevel places it once more, measures the path and starts the engine. During the run the
 * UpdateCounter methods add gold by source, while DrivenSoFar turns a position on the player's
 * path into metres over all laps. The car, its spline follower, the camera and the path have to be
 * updated together, which is why placing and teleporting each follow a fixed order.
 */
#include "game/flow/level/level_manager.h"

#include "engine/canvas/canvas.h"
#include "engine/content/content_node.h"
#include "engine/render/camera.h"
#include "engine/scene/instantiate.h"
#include "game/ads/qnsdk_wrapper.h"
#include "game/flow/boot/game_manager.h"
#include "game/flow/boot/global_config_so.h"
#include "game/flow/boot/references_so.h"
#include "game/flow/boot/screen_hub.h"
#include "game/flow/level/level_config_so.h"
#include "game/flow/progress/levels_helper.h"
#include "game/flow/traps/trap_manager.h"
#include "game/flow/traps/trap_meta.h"
#include "game/flow/traps/vehicles_manager.h"
#include "game/vehicles/camera/vehicle_camera_follow.h"
#include "game/vehicles/car/input_manager.h"
#include "game/vehicles/car/vehicle.h"
#include "game/vehicles/car/vehicle_spline_follow.h"
#include "game/vehicles/path/routix_source.h"

namespace Managers {

namespace {

/// How many metres ahead a teleported car looks.
constexpr int HeadingDistance = 5;
/// The fuel gold was tuned as one share a frame at 60 frames a second, so that is what a second of driving pays.
constexpr float FuelSharesPerSecond = 60;

// 0.3 becomes 1 and 2.5 stays 2.5. Zero and negative values pass unchanged, so no gold is made out
// of nothing.
float AtLeastOneCoin(float value) {
    return value > 0 ? std::max(value, 1.0f) : value;
}

const GlobalConfigSO& Settings() {
    return *GameManager::Instance->Config();
}

}  // namespace

void LevelManager::Describe(engine::Type<LevelManager>& type) {
    type.Attribute(engine::HookOrder{-80});
    type.Field("config", &LevelManager::config).Attribute(engine::Required{});
    type.Field("carTemplate", &LevelManager::carTemplate);
    type.Field("playerSpawn", &LevelManager::playerSpawn).Attribute(engine::Required{});
    type.Field("playerRoutixSource", &LevelManager::playerRoutixSource).Attribute(engine::Required{});
    type.Field("cameraRoutixSource", &LevelManager::cameraRoutixSource);
    type.Field("metaCamera", &LevelManager::metaCamera);
    type.Field("moveToSaved", &LevelManager::moveToSaved);
    type.Field("playerPosInit", &LevelManager::playerPosInit);
    type.Field("playerRotInit", &LevelManager::playerRotInit);
}

void LevelManager::OnCreate() {
    Instance = this;
    levelData = Levels::LevelsHelper::Instance().GetLevelData();
    // Raised once Instance and levelData are set. The player's car does not exist yet; it is made
    // in the first frame.
    InstanceInitialized.Raise();
}

void LevelManager::OnFirstFrame() {
    GameManager::Instance->OnLevelManagerInitialized.Raise();
    // These three steps depend on each other: SetPlayer supplies the car and its follower, the
    // next one poses them, and SetCamera passes the follower on.
    SetPlayer();
    SetPlayerToInitPos();
    SetCamera();
    if (levelData) drivenDistRecord = levelData->GetDrivenRecord();
    VehiclesManager::Instance->ClearManager();
    // Needs the car that SetPlayer made, and comes after the clearing so that the player is not
    // cleared along with what was there before.
    VehiclesManager::Instance->AssignPlayer();

    IScreenHub& hub = *IScreenHub::Instance;
    if (GameManager::Instance->ShowPanelOnStart()) hub.OpenWindow(PanelsType::General);
    hub.OpenWindow(PanelsType::TopHud);
    if (const auto group = IScreenHub::Instance.As<engine::Component>()->Get<engine::CanvasGroup>()) group->SetAlpha(1);
    GameManager::OnNewLevelManager();
}

void LevelManager::OnDestroy() {
    RecordResult();
    OnLevelEnd.Raise();
}

LevelType LevelManager::GetLevelType() const {
    return config->GetLevelType();
}

int LevelManager::FinishOnLoop() const {
    return config->LoopCountMax();
}

void LevelManager::SetPlayer() {
    AdoptPlayer(VehiclesManager::Instance->InstantiatePlayerCar());
}

void LevelManager::AdoptPlayer(engine::Ref<QNVehiclePhysics::Vehicle> car) {
    playerVehicle = car;
    playerSplineFollow = playerVehicle->Spline();
    // The follower gets its path before it is reset, and before SetPlayerToInitPos asks it to
    // update its data.
    playerSplineFollow->SetPath(playerRoutixSource);
    playerSplineFollow->Reset();
}

void LevelManager::SetPlayerToInitPos() {
    playerVehicle->ResetAll(false, true);
    if (moveToSaved) {
        playerVehicle->Owner().SetPose(playerPosInit, playerRotInit);
    } else {
        playerVehicle->Owner().SetPose(playerSpawn->Position(), playerSpawn->Rotation());
    }
    // Follows the new pose, since the follower's data would otherwise still belong to the old
    // position.
    playerSplineFollow->UpdateDataKDTree(true);
    playerVehicle->SnapToGround();
}

void LevelManager::SetCamera() {
    VehicleCameraFollow& camera = *VehicleCameraFollow::Instance;
    camera.SetCameraPath(cameraRoutixSource);
    camera.SetPlayerPath(playerRoutixSource);
    camera.SetPlayer(playerSplineFollow);
}

void LevelManager::RespawnPlayer() {
    if (playerVehicle) playerVehicle->Owner().Destroy();
    SetPlayer();
    SetPlayerToInitPos();
    // The new car brings a new follower, so the camera has to be given it in place of the old one.
    SetCamera();
}

void LevelManager::SavePlayerSpawn() {
    playerPosInit = playerSpawn->Position();
    playerRotInit = playerSpawn->Rotation();
}

void LevelManager::SetSpawnPointPlayerToInit() {
    playerSpawn->SetPose(playerPosInit, playerRotInit);
}

void LevelManager::StartLevel() {
    // The flag is set in the same step as it is tested, so a listener that calls StartLevel again
    // from one of the events below gets nothing.
    if (std::exchange(hasStarted, true)) return;
    OnLevelStartPart1.Raise();
    IScreenHub::Instance->OpenWindow(PanelsType::HUD);
    StartLevel_Part2();
}

void LevelManager::StartLevel_Part2() {
    // Puts the car back at its start, whatever has happened to it since the first frame. The
    // camera is moved and its initial position saved only after that, so both match the car.
    SetPlayerToInitPos();
    VehicleCameraFollow::Instance->ForceUpdatePos();
    VehicleCameraFollow::Instance->SaveInitPos();
    TrapManager::Instance->OnLevelStart();
    GameManager::IncrementStartCount();
    QNSDKWrapper::SendStartEvent();
    // Comes before OnLevelStart, so that listeners already read the distances of this run.
    InitDistances();

    if (Settings().StartEnginOnTap()) {
        // With this setting the car only idles, and the engine starts from the touch handler.
        playerVehicle->StartCarIdle();
        InputManager::Instance->OnTouchBegan.Add(playerVehicle.Get(), &QNVehiclePhysics::Vehicle::StartEngineFromTap);
    } else {
        playerVehicle->StartEngine();
    }

    OnLevelStart.Raise();
    GameManager::OnLevelStart();
    const auto hints = IScreenHub::Instance->TutorialHints();
    if (GameManager::Instance->FirstRunInSession() && hints) hints->ShowObject(ITutorialHints::SteeringHint, 0);
}

void LevelManager::InitDistances() {
    Routix::VertexPath& path = playerRoutixSource->Path();
    startDistance = path.GetDistanceKDTree1(playerSpawn->Position());
    // The first lap begins at the spawn. With the spawn at 20 and the finish at 520, levelDistance
    // becomes 500.
    lapStartDistance = startDistance;
    drivenInEarlierLaps = 0;
    metaDistance =
        static_cast<float>(path.GetDistanceKDTree1(TrapManager::Instance->GetTrapMeta()->Owner().Position()));
    levelDistance = metaDistance - static_cast<float>(startDistance);
}

void LevelManager::TeleportPlayerToPath(float offsetForward) {
    Routix::VertexPath& path = playerRoutixSource->Path();
    int distance = 0;
    // Off the road the car returns to its last safe distance and offsetForward is ignored. The
    // path's own point is moved there too.
    if (playerSplineFollow->IsOutSideRoad()) {
        distance = playerSplineFollow->LastSafeDistOnRoad();
        path.SetNewPoint(distance);
    } else {
        distance = path.GetDist_LastPoint(engine::ToInt(offsetForward));
    }
    TeleportPlayerTo(path.GetPos_AtDistKD(distance), path.GetDir_AtDist(distance));
}

void LevelManager::TeleportPlayerToPath() {
    Routix::VertexPath& path = playerRoutixSource->Path();
    // Fetched into a local first: C++ does not fix the order in which arguments are evaluated, and
    // both calls work on the same path object.
    const engine::Vec3 nearest = path.GetClosestPointOnPathKDTree(playerVehicle->Owner().Position(), true);
    TeleportPlayerTo(nearest, path.GetDir_LastPoint(HeadingDistance));
}

void LevelManager::TeleportPlayerTo(const engine::Vec3& position, const engine::Vec3& direction) {
    playerVehicle->ResetAll(false, false);
    playerVehicle->Owner().SetPose(position, engine::LookRotation(direction));
    // The follower and the camera are refreshed after the car has its new pose, and listeners hear
    // of the teleport last, when all of them agree.
    playerSplineFollow->ForceUpdateNextPoint();
    VehicleCameraFollow::Instance->ResetCameraPath();
    GameManager::OnVehicleTeleport();
}

void LevelManager::UpdateCounter_Pickup(float value) {
    const float gold = AtLeastOneCoin(value) * config->PickupToCoinLevel();
    counter_GoldFromPickup += gold;
    UpdateCounter_Collected(gold);
}

void LevelManager::UpdateCounter_Destroyable(float value) {
    // The minimum applies before the factors: a value of 0.5 with factors of 2 and 1.5 pays 3, not
    // 1.5.
    const float gold = AtLeastOneCoin(value) * Settings().DestroyableToCoin() * config->DestroyableToCoinLevel();
    counter_GoldFromDestroyable += gold;
    UpdateCounter_Collected(gold);
}

void LevelManager::UpdateCounter_Hit(float value) {
    // The end screen is on its way with the run's gold, and a wreck that tumbles on has no part in it.
    if (hasEnded) return;
    const float gold = AtLeastOneCoin(value) * Settings().DmgToCoin() * config->DmgToCoinLevel();
    counter_GoldFromHit += gold;
    UpdateCounter_Collected(gold);
}

void LevelManager::UpdateCounter_Collected(float value) {
    // The minimum applies again to the finished amount. A hit worth 5 with a combined factor of
    // 0.1 adds 0.5 to its own share but 1 to the total, so the shares need not add up to it.
    counter_collected += AtLeastOneCoin(value);
    // Only the display is rounded; the counter keeps its fractions.
    IScreenHub::Instance->UpdateCollectedCounter(engine::RoundToInt(counter_collected));
    OnUpdateCounter.Raise();
}

void LevelManager::UpdateCounter_Fuel(float shares) {
    // Has no minimum and does not touch counter_collected, so the on-screen counter does not move
    // with it.
    counter_GoldFuel += Settings().FuelToCoin() * config->FuelToCoinLevel() * shares;
}

void LevelManager::UpdateCounter_FuelDriven(float realSeconds) {
    // A frame of 1/60 second pays one share and one of 1/30 second pays two, so the frame rate
    // does not change the pay.
    UpdateCounter_Fuel(std::min(realSeconds, engine::Time::LongestFrame) * FuelSharesPerSecond);
}

int LevelManager::DrivenSoFar(float distanceOnPath) const {
    auto lap = static_cast<float>(engine::ToInt(distanceOnPath) - lapStartDistance);
    const Routix::VertexPath& path = playerRoutixSource->Path();
    if (path.IsClosedLoop()) {
        // A lap of a closed road may pass the path's end on its way round to the finish. It reaches as far as the
        // middle of the stretch from the finish to where it began, which no lap drives; behind that the car is short of
        // it.
        const float length = path.Length();
        lap = engine::Repeat(lap, length);
        // Take a road of 1000 with the lap's start at 900 and the finish at 850, so a lap is 950
        // and the limit 975. A car at 100 gives -800, wrapped to 200 metres driven. A car at 890
        // gives 990, which is over the limit and becomes -10: it stands just behind the start.
        if (lap > (LapLength() + length) / 2) lap -= length;
    }
    return drivenInEarlierLaps + engine::ToInt(lap);
}

float LevelManager::LapLength() const {
    const float finish = TrapManager::Instance->GetTrapMeta()->GetDistOnPath();
    const float way = finish - static_cast<float>(lapStartDistance);
    const Routix::VertexPath& path = playerRoutixSource->Path();
    // A finish at 300 with a start at 800 on a closed road of 1000 gives -500, wrapped to 500. On
    // an open road the plain difference stands.
    return path.IsClosedLoop() ? engine::Repeat(way, path.Length()) : way;
}

void LevelManager::UpdateDrivenRecord(int value) {
    drivenDist = DrivenSoFar(static_cast<float>(value));
    // Equalling the record is not a new one: against 300, a run of 300 changes nothing and one of
    // 301 is stored. Without levelData the record lasts only as long as this manager.
    newRecord = drivenDist > drivenDistRecord;
    if (!newRecord) return;
    drivenDistRecord = drivenDist;
    if (levelData) levelData->SetDrivenRecord(drivenDistRecord);
}

void LevelManager::SetRecordMarker() {
    // Zero stands for no record, and a marker from an earlier call is hidden.
    if (drivenDistRecord == 0) {
        if (recordMarker) recordMarker->SetActive(false);
        return;
    }
    if (!recordMarker) {
        const auto original = GameManager::Instance->References()->RecordMarkerTemplate3D();
        // Made once, as a child of this object, and then only moved by later calls.
        recordMarker = engine::Instantiate(original, {.parent = &Owner()});
    }
    Routix::VertexPath& path = playerRoutixSource->Path();
    // Measured from the spawn here because startDistance is not set until the run starts. A spawn
    // at 20 and a record of 300 put the marker at 320.
    const int distance = path.GetDistanceKDTree1(playerSpawn->Position()) + drivenDistRecord;
    recordMarker->SetPose(path.GetPos_AtDistKD(distance), engine::LookRotation(path.GetDir_AtDist(distance)));
    recordMarker->SetActive(true);
}

void LevelManager::ResetData() {
    drivenDist = 0;
    // Clears the record held here; the one in levelData is not written.
    drivenDistRecord = 0;
    counter_collected = 0;
    IScreenHub::Instance->UpdateCollectedCounter(0);
}

}  // namespace Managers
