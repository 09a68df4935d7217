#pragma once

#include <vector>

#include "engine/scene/component.h"

namespace engine {
struct Touch;
}

/// Turns swipes, and the keys A and D, into changes of lane. A finger swipes once, until it rests or lifts.
class SimpleSwipeInput : public engine::Component {
public:
    /// In screen widths, whichever way the finger moves.
    static constexpr float MinSwipeDistance = 0.17f;

    static void Describe(engine::Type<SimpleSwipeInput>& type);

    static inline engine::Event<> SwipeListeners;

private:
    void OnFrame() override;
    /// False while the finger is on its way to a swipe.
    bool ReadTouch(const engine::Touch& touch);
    void ReadKeys();

    // What happened in this frame.
    static inline bool swipedRight = false;
    static inline bool swipedLeft = false;
    static inline bool swipedUp = false;
    static inline bool swipedDown = false;
    static inline bool swiped = false;

    bool debugWithArrowKeys = true;
    bool duringSwipe = false;
    engine::Vec2 startPos;
};

/// Shows hints from the start of a level until the first tap, when that is what starts the engine.
class TapDetector : public engine::Component {
public:
    static void Describe(engine::Type<TapDetector>& type);

    void StartEnginOnTap();
    void Disable();

private:
    void OnCreate() override;
    void ShowItems(bool shown);

    std::vector<engine::Ref<engine::Object>> items;
};
