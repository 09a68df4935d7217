#pragma once

#include "game/flow/boot/singleton.h"

/// Holds the lane that the player has chosen, and announces touches.
class InputManager : public Singleton<InputManager> {
public:
    /// The middle lane while there is no input.
    static float CurrentLane() { return Instance ? Instance->currentLine : 0; }

    /// Steps to the right for a positive value, as far as the road has lanes.
    void AddToLine(int value);
    /// Back to the middle lane, without an event.
    void Reset() { currentLine = 0; }

    engine::Event<> OnTouchBegan;
    /// True for a step to the right.
    engine::Event<bool> OnChangeLine;

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

    /// A whole number: 0 on the path, positive to its right.
    float currentLine = 0;
};
