#include "ui/windows/call_args.h"

#include <utility>

#include "engine/runtime/log.h"

namespace Halvenir::UI::Internal {

namespace {

void RunAll(const std::vector<Callback>& callbacks) {
    for (const Callback& callback : callbacks) engine::Contain("A window's callback", callback);
}

}  // namespace

void ShowHideCallArgs::AddCallbacks(Callback success, Callback fail) {
    if (success) successCallbacks.push_back(std::move(success));
    if (fail) failCallbacks.push_back(std::move(fail));
}

void ShowHideCallArgs::Hold(Callback release) {
    holds.push_back(std::move(release));
    if (isFinished) ReleaseHolds();
}

void ShowHideCallArgs::ReleaseHolds() {
    RunAll(std::exchange(holds, {}));
}

void ShowHideCallArgs::Finish(std::vector<Callback> callbacks) {
    if (std::exchange(isFinished, true)) return;
    successCallbacks.clear();
    failCallbacks.clear();
    ReleaseHolds();
    RunAll(callbacks);
}

}  // namespace Halvenir::UI::Internal
