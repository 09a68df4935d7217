/*
 * Lets the player pick a car by watching an ad, and keeps the cards of all cars in step while that
 * goes on. A press locks every card through the window, waits for the ad, and then either unlocks
 * the cards again or grants the car and hides the window after a short delay. The flag
 * `buttonIsPressed` carries the lock, and OnDisable clears it, which is how a waiting choice
 * learns that the window has closed. Meanwhile a timed routine refreshes the marks, as ads become
 * ready or run out.
 */
#include "game/screens/garage/select_car_window.h"

#include "engine/canvas/canvas.h"
#include "engine/canvas/controls/control.h"
#include "game/ads/ads_manager.h"
#include "game/flow/boot/game_manager.h"
#include "game/flow/boot/global_string.h"
#include "game/flow/boot/references_so.h"
#include "game/flow/level/level_manager.h"
#include "game/flow/progress/player_cars_so.h"
#include "game/screens/garage/repair_window.h"

using GlobalString::INT_UNLOCK_CAR;
using GlobalString::RV_UNLOCK_CAR;
using Managers::AdsManager;

namespace {

/// Real seconds for which the window shows a choice before it hides.
constexpr float HideDelay = 1;

PlayerCarsSO& Roster() {
    return *GameManager::Instance->References()->PlayerCarsList();
}

}  // namespace

void ButtonSelectCar::Describe(engine::Type<ButtonSelectCar>& type) {
    type.Field("index", &ButtonSelectCar::index);
    type.Field("button", &ButtonSelectCar::button);
    type.Field("group", &ButtonSelectCar::group);
    type.Field("waitingMark", &ButtonSelectCar::waitingMark);
    type.Field("selectedMark", &ButtonSelectCar::selectedMark);
    type.Field("disabledMark", &ButtonSelectCar::disabledMark);
    type.Field("grantedSound", &ButtonSelectCar::grantedSound);
    type.Field("refusedSound", &ButtonSelectCar::refusedSound);
}

void ButtonSelectCar::Init(engine::Ref<SelectCarWindow> owner) {
    window = owner;
    button->Clicked.Add(this, [this] { SelectCar(); });
}

// Runs as a coroutine across the ad and the closing delay, so the window may have changed at each
// point where it resumes.
engine::Task<> ButtonSelectCar::SelectCar() {
    if (buttonIsPressed) co_return;
    // Locks this card too, and does so before the first wait, so that a second press during the ad
    // returns at the guard above.
    window->SetIsPressedOnButtons(true);
    if (CheckIf_NeedUnlockRV()) {
        co_await AdsManager::Instance->Task_ShowRewardedVideo(RV_UNLOCK_CAR, RV_UNLOCK_CAR);
    } else {
        co_await AdsManager::Instance->Task_ShowInterstitial(INT_UNLOCK_CAR, INT_UNLOCK_CAR);
    }

    // Read after either kind of ad, so an interstitial must also have set the reward for the car
    // to be granted.
    if (!AdsManager::Instance->rewardGranted) {
        // The player may choose again, rather than face buttons that stay locked until the window hides.
        engine::Sounds::Play(refusedSound);
        window->SetIsPressedOnButtons(false);
        co_return;
    }
    Grant();
    // The chosen card, now the player's, closes the window at once; the others wait with it.
    LookBlocked(false);
    co_await engine::RealSeconds(HideDelay);
    // Otherwise the player has closed it already, and may have opened it again.
    if (buttonIsPressed) window->Hide();
}

void ButtonSelectCar::BlockPresses() {
    buttonIsPressed = true;
    LookBlocked(true);
}

void ButtonSelectCar::AllowPresses() {
    buttonIsPressed = false;
    LookBlocked(false);
}

void ButtonSelectCar::LookBlocked(bool state) const {
    group->SetInteractable(!state);
    waitingMark->SetActive(state);
}

void ButtonSelectCar::Grant() const {
    // The roster marks the car as unlocked before it becomes the current one, and both are done
    // before a respawn.
    Roster().SetUnlockCar(index);
    Roster().SetCurrentCarIndex(index);
    // A run that began while the reward was on its way keeps its car.
    const auto level = Managers::LevelManager::Instance;
    // Before the start the player's car is respawned, so the new choice shows at once. With no
    // level or no car there is nothing to replace, and the choice waits in the roster.
    if (level && level->GetPlayer() && !level->HasStarted()) level->RespawnPlayer();
    engine::Sounds::Play(grantedSound);
    window->UpdateButtonsStage();
}

void ButtonSelectCar::UpdateButtonState() {
    // During a choice the readiness keeps its last value, so the refresh that Grant asks for moves
    // the selected mark without judging the ads anew.
    if (!buttonIsPressed) currentButtonState = CheckIf_available() ? ButtonState::Normal : ButtonState::Disabled;
    const bool isSelected = Roster().CurrentCarIndex() == index;
    selectedMark->SetActive(isSelected);
    // The selected mark wins: the player's present car does not look disabled, even when its ad is
    // not ready.
    disabledMark->SetActive(!isSelected && currentButtonState == ButtonState::Disabled);
}

// Picks the ad by the same test as SelectCar, so the readiness shown is that of the ad a press
// would ask for.
bool ButtonSelectCar::CheckIf_available() const {
    return CheckIf_NeedUnlockRV() ? AdsManager::IsVideoPlacementReady(RV_UNLOCK_CAR)
                                  : AdsManager::IsInterstitialPlacementReady(INT_UNLOCK_CAR);
}

bool ButtonSelectCar::CheckIf_NeedUnlock() const {
    return Roster().IsUnlocked(index);
}

bool ButtonSelectCar::CheckIf_NeedUnlockRV() const {
    return Roster().IsUnlockedForRV(index);
}

void SelectCarWindow::Describe(engine::Type<SelectCarWindow>& type) {
    type.Base<HudWindow>();
    type.Field("buttonList", &SelectCarWindow::buttonList);
    type.Field("showroom", &SelectCarWindow::showroom);
}

void SelectCarWindow::OnCreate() {
    HudWindow::OnCreate();
    for (const auto& button : buttonList) button->Init(this);
}

void SelectCarWindow::OnEnable() {
    HudWindow::OnEnable();
    showroom->SetActive(true);
    Start(KeepCheckingVideo([this] { UpdateButtonsStage(); }));
}

void SelectCarWindow::OnDisable() {
    HudWindow::OnDisable();
    if (showroom) showroom->SetActive(false);
    // Lifts the lock for the next opening. A choice still in its closing delay then finds
    // `buttonIsPressed` false and leaves the window alone.
    SetIsPressedOnButtons(false);
}

void SelectCarWindow::SetIsPressedOnButtons(bool state) {
    for (const auto& button : buttonList) {
        if (!button) continue;
        if (state) {
            button->BlockPresses();
        } else {
            button->AllowPresses();
        }
    }
}

void SelectCarWindow::UpdateButtonsStage() {
    for (const auto& button : buttonList) button->UpdateButtonState();
}
