/*
 * Turns swipes and key presses into a lane number, and shows hints until a touch begins. In each
 * frame the swipe reader takes the first touch, then the keys, and hands a sideways step of one to
 * the input manager, which clamps it and raises an event if the lane changed. The manager also
 * announces a touch that begins, which is what hides the hints.
 */
#include "engine/input/input.h"
#include "engine/platform/screen.h"
#include "game/flow/boot/game_manager.h"
#include "game/flow/boot/global_config_so.h"
#include "game/flow/level/level_manager.h"
#include "game/vehicles/car/input_manager.h"
#include "game/vehicles/car/swipe_input.h"
#include "game/vehicles/path/routix_source.h"

using engine::Input;
using engine::Key;
using engine::TouchPhase;
using Managers::LevelManager;

void InputManager::OnEnable() {
    GameManager::LevelStarted.Add(this, &InputManager::Reset);
    GameManager::VehicleTeleported.Add(this, &InputManager::Reset);
}

void InputManager::OnDisable() {
    GameManager::LevelStarted.RemoveAll(this);
    GameManager::VehicleTeleported.RemoveAll(this);
}

void InputManager::OnFrame() {
    const engine::Touch* touch = Input::FirstTouch();
    if (touch && touch->phase == TouchPhase::Began) OnTouchBegan.Raise();
}

void InputManager::AddToLine(int value) {
    if (!LevelManager::Instance) return;
    const float lines = LevelManager::Instance->PlayerRoutixSource()->GetLinesPerSideCount();
    const float previous = currentLine;
    // With two lanes per side, a step right from lane 2 gives 3, is clamped back to 2 and raises
    // no event, since the lane equals the previous one.
    currentLine = engine::Clamp(currentLine + static_cast<float>(value), -lines, lines);
    if (currentLine != previous) OnChangeLine.Raise(currentLine > previous);
}

void SimpleSwipeInput::Describe(engine::Type<SimpleSwipeInput>& type) {
    type.Field("debugWithArrowKeys", &SimpleSwipeInput::debugWithArrowKeys);
}

void SimpleSwipeInput::OnFrame() {
    if (!LevelManager::Instance) return;
    swipedRight = swipedLeft = swipedUp = swipedDown = swiped = false;
    const engine::Touch* touch = Input::FirstTouch();
    // While the finger is still short of a swipe, the keys are not read and no listener is called.
    if (touch && !ReadTouch(*touch)) return;
    if (debugWithArrowKeys) ReadKeys();
    swiped = swipedRight || swipedLeft || swipedUp || swipedDown;
    if (swiped) SwipeListeners.Raise();
}

bool SimpleSwipeInput::ReadTouch(const engine::Touch& touch) {
    // Both axes are divided by the width, so the same number of pixels counts alike in either
    // direction: on a screen 1000 pixels wide, 200 pixels give 0.2, which is past the minimum.
    const engine::Vec2 position = touch.position / static_cast<float>(engine::Screen::Size().x);
    if (touch.phase != TouchPhase::Moved) {
        // A finger that rests moves the start to where it is, so the next swipe is measured from
        // the pause and not from the first contact.
        if (!touch.IsLifted()) startPos = position;
        duringSwipe = false;
        return true;
    }
    if (duringSwipe) return true;

    const engine::Vec2 delta = position - startPos;
    if (engine::Length(delta) < MinSwipeDistance) return false;
    duringSwipe = true;
    // The longer axis decides, and a tie counts as vertical. Only a sideways swipe changes the
    // lane.
    if (std::abs(delta.x) > std::abs(delta.y)) {
        (delta.x > 0 ? swipedRight : swipedLeft) = true;
        InputManager::Instance->AddToLine(swipedRight ? 1 : -1);
    } else {
        (delta.y > 0 ? swipedUp : swipedDown) = true;
    }
    return true;
}

void SimpleSwipeInput::ReadKeys() {
    swipedDown |= Input::WasPressed(Key::Down);
    swipedUp |= Input::WasPressed(Key::Up);
    swipedRight |= Input::WasPressed(Key::Right);
    swipedLeft |= Input::WasPressed(Key::Left);
    // D and A change the lane without setting a swipe flag; the arrow keys set a flag without
    // changing the lane.
    if (Input::WasPressed(Key::D)) InputManager::Instance->AddToLine(1);
    if (Input::WasPressed(Key::A)) InputManager::Instance->AddToLine(-1);
}

void TapDetector::Describe(engine::Type<TapDetector>& type) {
    type.Field("items", &TapDetector::items);
}

void TapDetector::OnCreate() {
    if (GameManager::Instance->Config()->StartEnginOnTap())
        GameManager::LevelStarted.Add(this, &TapDetector::StartEnginOnTap);
}

void TapDetector::StartEnginOnTap() {
    ShowItems(true);
    if (InputManager::Instance) InputManager::Instance->OnTouchBegan.Add(this, &TapDetector::Disable);
}

void TapDetector::Disable() {
    // Ends the subscription, so later touches do nothing here until StartEnginOnTap subscribes
    // again.
    if (InputManager::Instance) InputManager::Instance->OnTouchBegan.RemoveAll(this);
    ShowItems(false);
}

void TapDetector::ShowItems(bool shown) {
    for (const engine::Ref<engine::Object>& item : items) {
        if (item) item->SetActive(shown);
    }
}
