#pragma once

#include <vector>

#include "game/screens/hub/panel.h"
#include "ui/windows/window_kinds.h"

namespace engine {
class Animator;
}

namespace Halvenir::Effects {
class Effect;
}

namespace UI::Windows {

/// An overlay for slow motion, through which a touch can end that.
class SlowMotionWindow final : public Halvenir::UI::HudWindow {
public:
    static void Describe(engine::Type<SlowMotionWindow>& type);

    /// With `addEvents` it also starts or stops listening for the touch.
    void ShowPanel(bool state, bool addEvents);
    void DisableSlowMotion();

private:
    void Initialize() override;
    void OnWillShow() override;
    void OnWillHide() override;

    std::vector<engine::Ref<Halvenir::Effects::Effect>> effects;
};

}  // namespace UI::Windows

/// The same overlay as a panel. Its animator takes the triggers "Show" and "Hide".
class PanelSlowMotion final : public Panel {
public:
    static void Describe(engine::Type<PanelSlowMotion>& type);

    void ShowPanel(bool state) override;
    void DisableSlowMotion();

private:
    void OnCreate() override { HideButton(); }

    void HideButton();

    engine::Ref<engine::Animator> animator;
    /// It may be left out.
    engine::Ref<engine::Object> buttonTrigger;
};
