/*
 * Creates the player's car and keeps a pool of rivals for each template, so that cars are reused
 * between traps. GetBot hands out a car that no trap is using, repaired if needed, and builds one
 * only when there is none. DespawnBot releases a car and switches it off, but leaves it in its
 * pool. Around a level's unload, parts are reconnected first and the cars destroyed afterwards.
 */
#include "game/flow/traps/vehicles_manager.h"

#include <algorithm>

#include "engine/scene/instantiate.h"
#include "engine/scene/scenes.h"
#include "game/flow/boot/game_manager.h"
#include "game/flow/boot/global_string.h"
#include "game/flow/boot/references_so.h"
#include "game/flow/level/level_manager.h"
#include "game/flow/progress/player_cars_so.h"
#include "game/vehicles/car/vehicle.h"

namespace Managers {
namespace {

using VehicleRef = VehiclesManager::VehicleRef;

// Keeps a new rival away from the road until InstantiateBot has switched it off.
const engine::Vec3 ParkingPlace{0, -100, 0};
constexpr float KillingDamage = 1000;

}  // namespace

void VehiclesManager::OnCreate() {
    Instance = this;
    GameManager::BeforeLevelUnload.Add(this, &VehiclesManager::ConnectAllPartsBeforeDestroy);
    GameManager::AfterLevelUnload.Add(this, &VehiclesManager::DestroyAllVehicles);
}

VehicleRef VehiclesManager::InstantiatePlayerCar() {
    if (player) player->Owner().Destroy();
    // A template set by the level takes precedence over the car currently selected in the player's
    // list.
    VehicleRef carTemplate = LevelManager::Instance->CarTemplate();
    if (!carTemplate) carTemplate = GameManager::Instance->References()->PlayerCarsList()->GetCurrentVehTemplate();

    player = engine::Instantiate(carTemplate, {.scene = Owner().GetScene()});
    player->Owner().SetTag(GlobalString::Player);
    player->MarkAsPlayer();
    return player;
}

void VehiclesManager::AssignPlayer() {
    // Adopts the car that the level manager already has, without creating or destroying one.
    player = LevelManager::Instance->GetPlayer();
}

VehiclesManager::Pool& VehiclesManager::PoolOf(VehicleRef botTemplate) {
    const auto pool = std::ranges::find(pools, botTemplate, &Pool::botTemplate);
    // A template seen for the first time gets an empty pool, so callers always receive one.
    return pool != pools.end() ? *pool : pools.emplace_back(Pool{botTemplate, {}});
}

VehicleRef VehiclesManager::InstantiateBot(Pool& pool) {
    const VehicleRef bot =
        engine::Instantiate(pool.botTemplate, {.position = ParkingPlace, .scene = Owner().GetScene()});
    bot->Owner().SetActive(false);
    bot->Owner().SetTag(GlobalString::Bot);
    bot->MarkAsBot();
    return pool.bots.emplace_back(bot);
}

void VehiclesManager::PoolTemplate(VehicleRef botTemplate) {
    Pool& pool = PoolOf(botTemplate);
    // Three points that name the same template still lead to one car here. GetBot adds more only
    // when they are needed.
    if (pool.bots.empty()) InstantiateBot(pool);
}

std::vector<VehicleRef> VehiclesManager::PooledTemplates() const {
    // The list is a copy, so callers can move rivals while they loop over it, even if that adds a
    // pool.
    std::vector<VehicleRef> templates;
    templates.reserve(pools.size());
    for (const Pool& pool : pools) templates.push_back(pool.botTemplate);
    return templates;
}

VehicleRef VehiclesManager::GetBot(VehicleRef botTemplate) {
    Pool& pool = PoolOf(botTemplate);
    for (const VehicleRef& bot : pool.bots) {
        // Skips references to cars that are gone and cars that a trap is using. A car that is
        // parked but not yet started still counts as free, which is why TakeBot clears its old
        // point.
        if (!bot || bot->IsUsedByTrap()) continue;
        // The template's health is the full mark: if it is 100, a rival at 60 is repaired and one
        // at 100 is left alone.
        if (bot->IsDestroyed() || bot->CurrentHp() < botTemplate->CurrentHp()) bot->RestoreAllParts();
        return bot;
    }
    return InstantiateBot(pool);
}

VehicleRef VehiclesManager::SpawnBot(VehicleRef botTemplate) {
    // The car is not marked as used here, so until a trap takes it, another request may return the
    // same one.
    const VehicleRef bot = GetBot(botTemplate);
    bot->Owner().SetActive(true);
    return bot;
}

void VehiclesManager::DespawnBot(VehicleRef bot) {
    if (!bot) return;
    bot->ReleaseFromTrap();
    bot->Owner().SetActive(false);
}

std::vector<VehicleRef> VehiclesManager::LivingBots() const {
    std::vector<VehicleRef> living;
    for (const Pool& pool : pools) {
        for (const VehicleRef& bot : pool.bots) {
            // Living means that the object still exists. A wrecked car is listed too, which lets
            // HealBots repair it.
            if (bot) living.push_back(bot);
        }
    }
    return living;
}

std::vector<VehicleRef> VehiclesManager::LivingCars() const {
    std::vector<VehicleRef> living = LivingBots();
    if (player) living.push_back(player);
    return living;
}

void VehiclesManager::HealBots() {
    for (const VehicleRef& bot : LivingBots()) bot->RestoreAllParts();
}

void VehiclesManager::StopEngineAllVehicles() {
    for (const VehicleRef& car : LivingCars()) car->StopEngine();
}

void VehiclesManager::KillAllBots() {
    // The damage is credited to the player's car, so there must be one when a rival is struck.
    for (const VehicleRef& bot : LivingBots()) bot->TakeDamage(KillingDamage, &player->Owner(), {});
}

void VehiclesManager::ClearManager() {
    for (const VehicleRef& bot : LivingBots()) bot->Owner().Destroy();
    pools.clear();
    // The player's car is only forgotten here, while the rivals are destroyed.
    player = nullptr;
}

void VehiclesManager::ConnectAllPartsBeforeDestroy() {
    for (const VehicleRef& car : LivingCars()) car->ConnectAllParts();
    if (player) player->Owner().SetActive(false);
}

void VehiclesManager::DestroyAllVehicles() {
    for (const VehicleRef& car : LivingCars()) car->Owner().Destroy();
}

}  // namespace Managers
