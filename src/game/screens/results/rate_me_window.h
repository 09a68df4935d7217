#pragma once

#include <string>

#include "ui/windows/window_kinds.h"

namespace engine {
class Animator;
}

namespace UI {

/// Asks the player to rate the game, after the second level of the catalogue.
class RateMeWindow final : public Halvenir::UI::HudWindow {
public:
    static void Describe(engine::Type<RateMeWindow>& type);

    /// Whenever it starts to hide.
    engine::Event<> OnClose;

    /// Whether the popup is due after the run that has just ended.
    bool CheckIf_ShowRateUs(bool isWin) const;
    /// Opens the store's page, and never asks again.
    void RateButton();
    void LaterButton() { Hide(); }
    bool WasRated() const;
    void Reset();

    /// Without an animator both are true.
    bool EnableAnimIsComplete() const;
    bool DisableAnimIsComplete() const;

    int RenderLayer() const override { return 6; }

private:
    void HideInternal(Halvenir::UI::HideCall call) override;

    engine::Ref<engine::Animator> animator;
    /// The game's page in the app store.
    std::string storeUrl;
};

}  // namespace UI
