/*
 * Holds back a window's hiding until its animator has played the exit. OnShown raises isOnScreen
 * and triggers the entry; HideInternal then passes the call to a task, which gives it to the base
 * class only at the end.
 */
#include "game/screens/extras/advert_window.h"

#include "game/flow/helpers/extension_methods.h"
#include "game/flow/helpers/task_utils.h"
#include "game/vehicles/shared/animator_tag_hash.h"

namespace UI {

void AdvertWindow::Describe(engine::Type<AdvertWindow>& type) {
    type.Base<HudWindow>();
    type.Field("animator", &AdvertWindow::animator);
}

void AdvertWindow::Initialize() {
    if (!animator) animator = Get<engine::Animator>();
}

void AdvertWindow::OnShown() {
    isOnScreen = true;
    animator->SetTrigger(AnimatorTagHash::Enable);
    HudWindow::OnShown();
}

void AdvertWindow::HideInternal(Halvenir::UI::HideCall call) {
    // The animator of a hidden window stands still, so the call would wait for the next showing, and end that.
    if (!isOnScreen) return HudWindow::HideInternal(std::move(call));
    HideAfterAnimation(std::move(call));
}

engine::Task<> AdvertWindow::HideAfterAnimation(Halvenir::UI::HideCall call) {
    using namespace ExtensionMethods;
    // A hide that arrives during the entry waits until that is over before it triggers the exit.
    const auto isEntering = [this] { return CurrentOrNextStateIsTag(*animator, AnimatorTagHash::Enabling); };
    co_await TaskUtils::WaitUntilFalse(isEntering);

    animator->SetTrigger(AnimatorTagHash::Disable);
    const auto hasLeft = [this] {
        // Two hides may be waiting at once: the first to finish clears isOnScreen, which releases
        // the other. An animator that is gone ends the wait as well.
        return !isOnScreen || !animator || CurrentStateIsTag(*animator, AnimatorTagHash::Disable);
    };
    co_await TaskUtils::WaitUntil(hasLeft);
    isOnScreen = false;
    HudWindow::HideInternal(std::move(call));
}

}  // namespace UI
