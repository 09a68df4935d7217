#pragma once

#include <memory>

#include "engine/canvas/controls/control.h"

namespace engine {
class Sprite;
}

/// A switch that shows its state by the sprite of its target graphic, which must be an image.
class ToggleImageSwap final : public engine::Control {
public:
    static void Describe(engine::Type<ToggleImageSwap>& type);

    engine::Event<bool> OnToggleChange;

    bool IsOn() const { return isOn; }
    /// Tells the listeners, even when nothing changes.
    void SetOn(bool value);
    /// Tells no one.
    void SetInitialState(bool value);
    /// Changes only the sprite.
    void ChangeValue(bool value);

    void OnPointerUp(const engine::Pointer& pointer) override;

private:
    std::shared_ptr<engine::Sprite> spriteOn;
    std::shared_ptr<engine::Sprite> spriteOff;
    bool isOn = false;
};
