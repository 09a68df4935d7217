/*
 * Prepares the garage while its window is open. It waits for the configured state, then follows
 * the window events and makes sure that there is a player's car. Showing the window puts the car
 * on the slot and swaps the cameras, and hiding it undoes the swap.
 */
#include "game/flow/progress/garage_manager.h"

#include "engine/render/camera.h"
#include "game/flow/level/level_manager.h"
#include "game/flow/traps/vehicles_manager.h"
#include "game/vehicles/car/vehicle.h"
#include "states/state_service.h"
#include "ui/windows/ui_service.h"

namespace Managers {

void GarageManager::Describe(engine::Type<GarageManager>& type) {
    type.Field("initializeOnState", &GarageManager::initializeOnState);
    type.Field("garageCamera", &GarageManager::garageCamera);
    type.Field("garageSlot", &GarageManager::garageSlot);
    type.Field("garageWindowKey", &GarageManager::garageWindowKey);
}

void GarageManager::OnFirstFrame() {
    Core::States()->ActiveStateChanged.Add(this, &GarageManager::OnActiveStateChanged);
    // Called directly as well, since the wanted state may already be active and would then bring
    // no change to react to.
    OnActiveStateChanged();
    SetActive(false);
}

void GarageManager::OnActiveStateChanged() {
    const auto state = Core::States()->Active();
    // Later state changes stop here, so the window handlers are added only once.
    if (isInitialized || !state || (!initializeOnState.empty() && state->Identifier() != initializeOnState)) return;
    isInitialized = true;
    Core::UI()->WindowWillShow.Add(this, &GarageManager::OnGarageWindowWillShow);
    Core::UI()->WindowWillHide.Add(this, &GarageManager::OnGarageWindowWillHide);
    const auto cars = VehiclesManager::Instance;
    if (cars && !cars->Player() && LevelManager::Instance) cars->InstantiatePlayerCar();
}

void GarageManager::OnGarageWindowWillShow(Halvenir::UI::Window& window) {
    if (window.Key() != garageWindowKey) return;
    if (const auto car = VehiclesManager::Instance->Player()) {
        car->Owner().SetPose(garageSlot->Position(), garageSlot->Rotation());
    }
    SetupGarageCamera(true);
    SetActive(true);
}

void GarageManager::OnGarageWindowWillHide(Halvenir::UI::Window& window) {
    if (window.Key() != garageWindowKey) return;
    SetActive(false);
    SetupGarageCamera(false);
    const auto level = LevelManager::Instance;
    // The car returns to its starting position only if the level has not started yet.
    if (level && level->GetPlayer() && !level->HasStarted()) level->SetPlayerToInitPos();
}

void GarageManager::SetupGarageCamera(bool active) {
    // Looked up before it is switched off, and kept if already held, so that a second activation
    // does not replace it with another camera.
    if (active && !replacedCamera) replacedCamera = engine::Camera::Main();
    if (replacedCamera) replacedCamera->SetEnabled(!active);
    if (!active) replacedCamera = nullptr;
    garageCamera->SetEnabled(active);
}

}  // namespace Managers
