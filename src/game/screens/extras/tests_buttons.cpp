/*
 * Feeds the test panel each frame and turns its controls into calls on the level, vehicle and game
 * managers. OnFrame holds still until a level manager exists and loading is over, then refreshes
 * the speed and listens for the space bar. The space bar ends in the same StartLevel that Describe
 * exposes by name. The one piece of state that changes here is the visibility flag, which
 * SetVisibleUI flips.
 */
#include "game/screens/extras/tests_buttons.h"

#include <fmt/core.h>

#include "engine/canvas/image.h"
#include "engine/canvas/text/text.h"
#include "engine/input/input.h"
#include "game/flow/boot/game_manager.h"
#include "game/flow/level/level_loader.h"
#include "game/flow/level/level_manager.h"
#include "game/flow/traps/vehicles_manager.h"
#include "game/screens/hub/hud_manager.h"
#include "game/vehicles/camera/vehicle_camera_follow.h"
#include "game/vehicles/car/vehicle.h"

using Managers::LevelManager;

void TestsButtons::Describe(engine::Type<TestsButtons>& type) {
    type.Field("speedText", &TestsButtons::speedText);
    type.Field("visibleUI", &TestsButtons::visibleUI);
    type.Field("images", &TestsButtons::images);
    type.Field("buttons", &TestsButtons::buttons);
    type.Field("transparentColor", &TestsButtons::transparentColor);
    type.Field("whiteColor", &TestsButtons::whiteColor);
    // The registered name begins with a capital, unlike the member, so renaming one does not carry
    // over to the other.
    type.Field("TextTimeScale", &TestsButtons::textTimeScale);
    type.Method("StartLevel", &TestsButtons::StartLevel);
    type.Method("ToggleSlowMotion", &TestsButtons::ToggleSlowMotion);
    type.Method("SetVisibleUI", &TestsButtons::SetVisibleUI);
    type.Method("PlayerHealUp", &TestsButtons::PlayerHealUp);
    type.Method("HealBots", &TestsButtons::HealBots);
    type.Method("OnValueChanged_TimeScale", &TestsButtons::OnValueChanged_TimeScale);
}

void TestsButtons::OnFrame() {
    if (!LevelManager::Instance || LevelLoader::Instance->IsDuringLoading()) return;
    const auto car = LevelManager::Instance->GetPlayer();
    // Without a player car the label is emptied, so no stale speed stays on it.
    if (speedText) speedText->SetText(car ? std::to_string(engine::ToInt(car->GetCurrSpeedINT())) : "");

    // Space counts only while the car is not driving and the start panel is open; at other times
    // its release is ignored.
    const bool isWaiting = car && !car->IsDriving() && HUDManager::Instance->IsPanelOpened(PanelsType::Start);
    if (isWaiting && engine::Input::WasReleased(engine::Key::Space)) StartLevel();
}

void TestsButtons::StartLevel() {
    HUDManager::Instance->CloseAllPanels();
    LevelManager::Instance->StartLevel();
}

void TestsButtons::ToggleSlowMotion(bool state) {
    if (GameManager::Instance) GameManager::Instance->AllowSlowMotion(state);
}

// The flag starts as false, so the first call turns the images white and the buttons on, and the
// second reverses both. With no images listed the flag still flips, but the buttons stay as they
// are.
void TestsButtons::SetVisibleUI() {
    visibleUI = !visibleUI;
    for (const auto& image : images) image->SetColor(visibleUI ? whiteColor : transparentColor);
    if (!images.empty()) buttons->SetActive(visibleUI);
}

void TestsButtons::PlayerHealUp() {
    LevelManager::Instance->GetPlayer()->RestoreAllParts();
}

void TestsButtons::HealBots() {
    Managers::VehiclesManager::Instance->HealBots();
}

void TestsButtons::OnValueChanged_TimeScale(float value) {
    if (VehicleCameraFollow::Instance) textTimeScale->SetText(fmt::format("TimeScale {}", value));
}
