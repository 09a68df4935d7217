/*
 * Decides which trap and which rival element come next, by comparing their distances along the
 * road with the player's. Elements sign in while the level is created, the first frame fills the
 * pool and parks the rivals, and the level's start sorts both lists and prepares the first trap.
 * After that, each trap exit prepares the next trap, while the elements call back to have their
 * rivals moved on. It can also save the player's situation in a run and restore it later.
 */
#include "game/flow/traps/trap_manager.h"

#include "engine/physics/body.h"
#include "engine/scene/scenes.h"
#include "game/flow/boot/game_manager.h"
#include "game/flow/boot/global_string.h"
#include "game/flow/boot/screen_hub.h"
#include "game/flow/level/level_manager.h"
#include "game/flow/traps/trap_element_vehicle.h"
#include "game/flow/traps/trap_meta.h"
#include "game/flow/traps/vehicles_manager.h"
#include "game/vehicles/camera/vehicle_camera_follow.h"
#include "game/vehicles/car/vehicle.h"
#include "game/vehicles/car/vehicle_spline_follow.h"
#include "ui/windows/ui_service.h"

namespace Managers {
namespace {

using engine::Ref;

constexpr float ResumeFadeTime = 2;

constexpr auto DistanceOf = [](const auto& item) { return item->GetDistOnPath(); };

float PlayerDistance() {
    return TrapManager::GetPlayerVehicle()->Spline()->GetDistOnPath();
}

/// What lies exactly at the distance goes with what lies behind it.
template <class T>
void SortFrom(float distance, std::vector<Ref<T>>& list) {
    // With items at 10, 40, 70 and 90 and a distance of 40, the upper bound is 70, so the rotation
    // gives 70, 90, 10, 40. The rotation needs the sorted order, and the stable sort keeps items
    // at equal distances in their former order.
    std::ranges::stable_sort(list, {}, DistanceOf);
    std::ranges::rotate(list, std::ranges::upper_bound(list, distance, {}, DistanceOf));
}

template <class T, class Test>
Ref<T> FindNext(const std::vector<Ref<T>>& list, Test suits) {
    const float player = PlayerDistance();
    Ref<T> behind;
    for (const Ref<T>& item : list) {
        // Takes the first suitable item ahead, and keeps the first suitable one behind in case
        // there is none. With 70, 90, 10, 40 and the player at 80, 70 is kept and 90 is returned;
        // if 90 cannot be prepared, the result is 70. An item exactly at the player's distance
        // counts as behind.
        if (!item->CheckIf_CanBePrepared() || !suits(*item)) continue;
        if (item->GetDistOnPath() > player) return item;
        if (!behind) behind = item;
    }
    return behind;
}

constexpr auto Any = [](const auto&) { return true; };

}  // namespace

void TrapManager::Describe(engine::Type<TrapManager>& type) {
    type.Field("traps", &TrapManager::traps);
    // After the level controller, whose first frame empties the rivals' pool, and before the elements, which sign in.
    type.Attribute(engine::HookOrder{-60});
}

void TrapManager::OnCreate() {
    Instance = this;
    // Traps that are switched off are collected too, so that SetActiveTraps can switch them on
    // later.
    if (traps.empty()) traps = Owner().Root()->GetAllInChildren<Trap>(engine::Inactive::Include);
}

void TrapManager::OnFirstFrame() {
    // Every template gets its pool before any car is moved, so the loop below covers them all.
    VehiclesManager& vehicles = *VehiclesManager::Instance;
    for (const auto& element : trapElementVehicleList) {
        for (const EnemySpawnPoint& point : element->EnemiesList()) vehicles.PoolTemplate(point.enemyTemplate);
    }
    // Each car waits at the next place that wants it in this lap. One parked for a later lap would stand on the road
    // in this one, so a car that no place of this lap wants stays in the pool.
    for (const VehicleRef& botTemplate : vehicles.PooledTemplates()) MoveBotToNextElement(botTemplate);
}

void TrapManager::OnLevelStart() {
    // Sorting comes before the search, because FindNext depends on the order of the list.
    SortTrapsByPlayerPos();
    SortTrapElementVehicleByPlayerPos();
    currentTrap = nullptr;
    firstTrap = GetNextTrap();
    if (firstTrap) firstTrap->OnPrepare();
}

void TrapManager::OnReset() {
    // Traps are switched on and reset before the search at the end, which asks each element
    // whether it can be prepared.
    SetActiveTraps(true);
    for (const auto& trap : traps) trap->OnResetTrap();
    VehiclesManager::Instance->HealBots();
    PrepareNextBotTrap();
}

void TrapManager::OnTrapExit() {
    // A stage that is saved between two traps therefore holds no trap, and restoring it prepares
    // none.
    currentTrap = nullptr;
    PrepareNextTrap();
}

void TrapManager::OnLoopEnd() {
    for (const auto& trap : traps) trap->OnLoopEnd();
}

void TrapManager::AddToTrapElementVehicleList(Ref<TrapElementVehicle> element, bool reorder) {
    trapElementVehicleList.push_back(element);
    // This gives plain road order from the start of the path, not from the player. The sorts by
    // player or finish rotate it afterwards.
    if (reorder) std::ranges::stable_sort(trapElementVehicleList, {}, DistanceOf);
}

void TrapManager::SetActiveTraps(bool state) {
    for (const auto& trap : traps) {
        if (!trap->Owner().IsActiveInHierarchy()) trap->Owner().SetActive(state);
    }
}

TrapManager::VehicleRef TrapManager::GetPlayerVehicle() {
    // Without a level manager, the scene must contain an object with the player's tag.
    if (LevelManager::Instance) return LevelManager::Instance->GetPlayer();
    return engine::Scenes::FindTagged(GlobalString::Player)->Get<QNVehiclePhysics::Vehicle>();
}

Ref<Trap> TrapManager::GetNextTrap() const {
    // Null is returned only when there are no traps. Otherwise the first in the list serves as a
    // last resort, even if it cannot be prepared.
    if (traps.empty()) return nullptr;
    const Ref<Trap> next = FindNext(traps, Any);
    return next ? next : traps.front();
}

Ref<TrapElementVehicle> TrapManager::GetNextTrapElementVehicle() const {
    return FindNext(trapElementVehicleList, Any);
}

Ref<TrapElementVehicle> TrapManager::GetNextTrapElementForBot(VehicleRef botTemplate) const {
    return FindNext(trapElementVehicleList,
                    [&](const TrapElementVehicle& element) { return element.CheckIf_HasSpawnFor(botTemplate); });
}

void TrapManager::PrepareNextTrap() {
    const Ref<Trap> next = GetNextTrap();
    // The search can come round to the first trap again, which OnLevelStart has already prepared.
    if (next && next != firstTrap) next->OnPrepare();
}

void TrapManager::PrepareNextBotTrap() {
    if (const auto element = GetNextTrapElementVehicle()) element->TryPrepare();
}

void TrapManager::MoveBotToNextElement(VehicleRef botTemplate) {
    // If no element ahead or behind both wants this template and can be prepared, the car is left
    // as it is.
    if (const auto element = GetNextTrapElementForBot(botTemplate)) element->SpawnVehicle(botTemplate);
}

void TrapManager::MoveAllBotsToElements() {
    for (const VehicleRef& botTemplate : VehiclesManager::Instance->PooledTemplates()) {
        MoveBotToNextElement(botTemplate);
    }
}

void TrapManager::SortTrapsByPlayerPos() {
    SortFrom(PlayerDistance(), traps);
}

void TrapManager::SortTrapElementVehicleByPlayerPos() {
    SortFrom(PlayerDistance(), trapElementVehicleList);
}

void TrapManager::SortTrapsByMetaPos() {
    // Both sorts by the finish need SetTrapMeta to have been called, which the finish does in its
    // own first frame.
    SortFrom(trapMeta->GetDistOnPath(), traps);
}

void TrapManager::SortTrapElementsVehicleByMetaPos() {
    SortFrom(trapMeta->GetDistOnPath(), trapElementVehicleList);
}

void TrapManager::SavePlayerStage() {
    const VehicleRef car = GetPlayerVehicle();
    saved = {car->Owner().Position(), car->Owner().Rotation(), car->GetBody()->Velocity(), car->GetHP(), currentTrap};
    car->SavePartsState();
    VehicleCameraFollow::Instance->SaveCameraStage();
}

void TrapManager::SetSavedStage() {
    // Time is stopped and the curtain is up while car, trap and camera are put back one after
    // another, so the steps in between are neither played nor shown.
    GameManager::Instance->PauseTime();
    const auto loading = Core::UI()->GetWindow<ICurtain>();
    loading->Show();

    const VehicleRef car = GetPlayerVehicle();
    car->Owner().SetPose(saved.position, saved.rotation);
    car->GetBody()->SetVelocity(saved.velocity);
    car->SetHP(saved.health);
    // The search along the path only goes forward by itself.
    car->Spline()->UpdateDataKDTree(true);
    currentTrap = saved.trap;
    if (currentTrap) {
        // The reset clears what the trap has done since the save, and must come before it is
        // prepared again.
        currentTrap->OnResetTrap();
        currentTrap->OnPrepare();
    }
    car->SetSavedPartsState();

    VehicleCameraFollow& camera = *VehicleCameraFollow::Instance;
    camera.SetSavedStage();
    camera.ForceUpdatePos();
    loading->Hide();
    camera.ForceUpdatePos();
    GameManager::Instance->UnPauseTime(ResumeFadeTime);
}

}  // namespace Managers
