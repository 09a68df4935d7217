/*
 * Parks rivals on an element's spawn points, starts them when the trap runs and sends them on when
 * it ends. The cars come from the pool of VehiclesManager, and currVeh on each point records which
 * one stands there. Preparing fills the points, activating needs at least one filled, and both
 * exit and reset empty them. Only an exit passes the cars on, through TrapManager.
 */
#include "game/flow/traps/trap_element_vehicle.h"

#include "game/flow/traps/trap_manager.h"
#include "game/flow/traps/vehicles_manager.h"
#include "game/vehicles/car/vehicle.h"
#include "game/vehicles/car/vehicle_spline_follow.h"
#include "game/vehicles/path/routix_source.h"

using Managers::TrapManager;
using Managers::VehiclesManager;

void EnemySpawnPoint::Describe(engine::Type<EnemySpawnPoint>& type) {
    type.Field("enemyTemplate", &EnemySpawnPoint::enemyTemplate);
    type.Field("spawnPoint", &EnemySpawnPoint::spawnPoint);
    type.Field("path", &EnemySpawnPoint::path);
}

void TrapElementVehicle::Describe(engine::Type<TrapElementVehicle>& type) {
    type.Base<TrapElement>();
    type.Field("enemiesList", &TrapElementVehicle::enemiesList);
}

void TrapElementVehicle::OnCreate() {
    TrapElement::OnCreate();
    GetDistOnPath();
    // The list is sorted by distance as each element signs in. Without a manager the element stays
    // unlisted, and no relay can find it.
    if (TrapManager::Instance) TrapManager::Instance->AddToTrapElementVehicleList(this, true);
}

void TrapElementVehicle::OnPrepare() {
    for (const EnemySpawnPoint& point : enemiesList) SpawnVehicle(point.enemyTemplate);
}

void TrapElementVehicle::Activate() {
    for (const EnemySpawnPoint& point : enemiesList) {
        if (!point.currVeh) continue;
        point.currVeh->StartEngine();
        point.currVeh->TakeForTrap();
    }
}

void TrapElementVehicle::OnTrapExit() {
    CancelDelay();
    for (EnemySpawnPoint& point : enemiesList) {
        // Cleared first, since the relay may lead back to this very point.
        const VehicleRef bot = std::exchange(point.currVeh, nullptr);
        if (!bot) continue;
        bot->StopEngine();
        bot->ReleaseFromTrap();
        // The release has to come first, because GetBot skips a car that a trap is using and would
        // pick or build another.
        TrapManager::Instance->MoveBotToNextElement(point.enemyTemplate);
    }
}

void TrapElementVehicle::OnResetTrap() {
    CancelDelay();
    // DespawnBot accepts null, so points that are already empty need no check.
    for (EnemySpawnPoint& point : enemiesList) VehiclesManager::DespawnBot(std::exchange(point.currVeh, nullptr));
}

bool TrapElementVehicle::CheckIf_CanBePrepared() const {
    return parentTrap->CheckIf_CanBePrepared() && TrapElement::CheckIf_CanBePrepared();
}

bool TrapElementVehicle::CheckIf_CanBeActivated() const {
    // An element that has been left or reset has no cars, so it cannot be activated until a rival
    // is parked here again.
    const auto hasBot = [](const EnemySpawnPoint& point) { return static_cast<bool>(point.currVeh); };
    return Owner().IsActiveInHierarchy() && std::ranges::any_of(enemiesList, hasBot);
}

bool TrapElementVehicle::CheckIf_HasSpawnFor(VehicleRef botTemplate) const {
    return std::ranges::count(enemiesList, botTemplate, &EnemySpawnPoint::enemyTemplate) > 0;
}

TrapElementVehicle::VehicleRef TrapElementVehicle::TakeBot(VehicleRef botTemplate) {
    const VehicleRef bot = VehiclesManager::Instance->GetBot(botTemplate);
    for (const auto& element : TrapManager::Instance->TrapElementVehicleList()) {
        for (EnemySpawnPoint& point : element->enemiesList) {
            // A parked car is not in use until Activate takes it, so the pool may offer one that
            // waits elsewhere. Clearing that point keeps two elements from claiming the same car.
            if (point.currVeh == bot) point.currVeh = nullptr;
        }
    }
    return bot;
}

void TrapElementVehicle::SpawnVehicle(VehicleRef botTemplate) {
    const auto point = std::ranges::find(enemiesList, botTemplate, &EnemySpawnPoint::enemyTemplate);
    if (point == enemiesList.end() || point->currVeh) return;

    const VehicleRef bot = TakeBot(botTemplate);
    bot->Owner().SetPose(point->spawnPoint->Position(), point->spawnPoint->Rotation());
    bot->ResetAll(false, true);
    bot->Owner().SetActive(true);
    bot->SnapToGround();
    // The search along the path is still where the last rival left it.
    point->path->Path().ResetKDTree();
    bot->Spline()->SetPath(point->path);
    bot->Spline()->Reset();
    point->currVeh = bot;
}
