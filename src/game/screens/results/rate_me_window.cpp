/*
 * Decides whether the rating popup is due and remembers that the player has rated. EndWindow asks
 * CheckIf_ShowRateUs after a run, shows the popup and waits for OnClose before it counts the
 * reward. The answer combines the stored flag, remote settings and the level's progress.
 */
#include "game/screens/results/rate_me_window.h"

#include "core/utility/remote_range.h"
#include "data/data.h"
#include "engine/animation/animator.h"
#include "engine/platform/url.h"
#include "game/flow/progress/levels_helper.h"
#include "game/vehicles/shared/animator_tag_hash.h"
#include "sdk/services/remote/remote_config_service.h"

using Halvenir::Firebase::IFirebaseRemoteConfigService;

namespace UI {
namespace {

// Indices start at 0, so this is the second level.
constexpr int AskingLevel = 1;
constexpr std::int16_t DefaultFailsToAsk = 1000;

auto Rated() {
    return Core::Data()->GetProperty<bool>("_rated", false);
}

// A missing or empty setting, or one that Read gives no value for, falls back to 1000 losses. The
// upper bound of 10000 still fits the 16 bits it is read into.
int FailsToAsk() {
    const auto text = IFirebaseRemoteConfigService::Find("RATE_US_SHOW_AFTER_X_GAMES");
    if (!text || text->empty()) return DefaultFailsToAsk;
    // Fewer than none would ask after every loss.
    constexpr Halvenir::Utility::RemoteRange FailsRange{0, DefaultFailsToAsk * 10};
    return FailsRange.Read<std::int16_t>("RATE_US_SHOW_AFTER_X_GAMES", *text).value_or(DefaultFailsToAsk);
}

}  // namespace

void RateMeWindow::Describe(engine::Type<RateMeWindow>& type) {
    type.Base<HudWindow>();
    type.Field("animator", &RateMeWindow::animator);
    type.Field("storeUrl", &RateMeWindow::storeUrl);
    type.Method("RateButton", &RateMeWindow::RateButton);
    type.Method("LaterButton", &RateMeWindow::LaterButton);
}

bool RateMeWindow::CheckIf_ShowRateUs(bool isWin) const {
    // A missing setting does not equal "FALSE", so the popup stays on unless it is switched off
    // outright.
    if (WasRated() || IFirebaseRemoteConfigService::Find("SHOW_RATE_US") == "FALSE") return false;
    const auto& levels = Levels::LevelsHelper::Instance();
    if (levels.GetCurrentIndex() != AskingLevel) return false;
    // Unset counts as "TRUE"; any other text turns the question off after a win.
    if (isWin) return IFirebaseRemoteConfigService::Find("RATE_US_SUCCESS").value_or("TRUE") == "TRUE";
    return levels.GetLevelData()->FailCount() >= FailsToAsk();
}

void RateMeWindow::RateButton() {
    engine::OpenUrl(storeUrl);
    Rated()->SetValue(true);
    Hide();
}

bool RateMeWindow::WasRated() const {
    return Rated()->Value();
}

void RateMeWindow::Reset() {
    Rated()->SetValue(false);
}

bool RateMeWindow::EnableAnimIsComplete() const {
    return !animator || animator->CurrentTag() == AnimatorTagHash::Enable;
}

bool RateMeWindow::DisableAnimIsComplete() const {
    return !animator || animator->CurrentTag() == AnimatorTagHash::Disable;
}

void RateMeWindow::HideInternal(Halvenir::UI::HideCall call) {
    // Raised before the base class hides the popup, so listeners act as the hiding starts, not
    // when it is done.
    OnClose.Raise();
    HudWindow::HideInternal(std::move(call));
}

}  // namespace UI
