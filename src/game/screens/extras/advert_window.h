#pragma once

#include "game/screens/windows/loading_window.h"

namespace engine {
class Animator;
}

namespace UI {

/// Announces an advertisement. It hides only when its animator has come in and gone out again.
class AdvertWindow final : public Halvenir::UI::HudWindow {
public:
    static void Describe(engine::Type<AdvertWindow>& type);

    int RenderLayer() const override { return TopRenderLayer; }
    /// From the end of a show to the end of the animation that leaves.
    bool IsOnScreen() const { return isOnScreen; }

private:
    void Initialize() override;
    void OnShown() override;
    void HideInternal(Halvenir::UI::HideCall call) override;

    engine::Task<> HideAfterAnimation(Halvenir::UI::HideCall call);

    /// That of its own object when left out.
    engine::Ref<engine::Animator> animator;

    bool isOnScreen = false;
};

}  // namespace UI
