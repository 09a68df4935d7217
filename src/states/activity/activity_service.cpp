/*
 * Shows the activity window, and holds the activity state on the state stack, for as long as at
 * least one entry is open. A semaphore counts the entries: the first one enters the state, whose
 * activation shows the window, and the last exit hides the window and then leaves the state. An
 * entry that comes while the state machine cannot take it is noted in `awaiting` and resumed from
 * the state machine's events. Callers' callbacks gather in two lists, one for entering and one for
 * exiting, and each list is answered as a whole.
 */
#include "states/activity/activity_service.h"

#include "core/config/config.h"
#include "core/core.h"
#include "core/exceptions.h"
#include "core/log.h"
#include "core/plugins/plugins_service.h"
#include "core/services/service_attributes.h"
#include "states/activity/activity_config.h"
#include "states/state_service.h"
#include "states/window_roles.h"

namespace Halvenir {

namespace {

using ResultCallback = IActivityService::ResultCallback;

engine::Ref<UI::IWindow> FindWindow() {
    const auto windows = Core::GetService<UI::IWindowRoles>();
    return windows ? windows->FindActivityWindow() : nullptr;
}

Plugins::Sys::ISystem* FindSystemPlugin() {
    const auto plugins = Core::Plugins();
    return plugins ? plugins->System() : nullptr;
}

// Folds a pair of callbacks into the single one that the service takes. An empty one on the chosen
// side is skipped.
ResultCallback EitherOf(std::function<void()> success, std::function<void()> cancel) {
    return [success = std::move(success), cancel = std::move(cancel)](bool hasSucceeded) {
        if (const auto& chosen = hasSucceeded ? success : cancel) chosen();
    };
}

// Empties the list before the first call, so a callback that enters or exits again adds to a fresh
// list and not to the one being walked.
void CallOnce(std::vector<ResultCallback>& callbacks, bool result) {
    for (const ResultCallback& callback : std::exchange(callbacks, {})) {
        if (callback) callback(result);
    }
}

}  // namespace

void ActivityConfig::Describe(engine::Type<ActivityConfig>& type) {
    type.Base<ConfigNode>();
    type.Field("activityStateKey", &ActivityConfig::activityStateKey);
}

void ActivitySubstate::Describe(engine::Type<ActivitySubstate>& type) {
    type.Base<SubState>();
}

void ActivitySubstate::Enter(bool withTransition, std::function<void()> success, std::function<void()> cancel) {
    if (const auto activity = Core::Activity()) activity->Enter(withTransition, EitherOf(success, cancel));
}

void ActivitySubstate::Exit(bool withTransition, std::function<void()> success, std::function<void()> cancel) {
    if (const auto activity = Core::Activity()) activity->Exit(withTransition, EitherOf(success, cancel));
}

void ActivitySubstate::BecameActive(State* other) {
    Log::InfoFormat("ActivitySubstate became active over '{0}'", TextOf(other));
    SubState::BecameActive(other);
}

void ActivitySubstate::ProcessBackRequest() {
    Log::Info("ActivitySubstate blocking back requests during activity");
}

void IActivityService::Describe(engine::Type<IActivityService>& type) {
    type.Interface().Base<IAsyncCoreService>();
    type.Attribute(
        ServiceTypeKeyAttribute{"servicesFacade/servicesConfig/activityModuleType", "Halvenir.ActivityService"});
    type.Attribute(Initialization::ServiceInitializationConfigurationAttribute{true});
}

void ActivityService::Describe(engine::Type<ActivityService>& type) {
    type.Base<AsyncCoreService>().Base<IActivityService>();
    type.Attribute(RequiredServicesAttribute{});
    // The state service comes first because `OnInitialize` subscribes to its events.
    type.Attribute(InitializeAfterServicesAttribute{
        {"Halvenir.Logging.ILoggerConfiguratorService", "Halvenir.States.IStateService", "Halvenir.UI.IUIService"}});
}

void ActivityService::OnInitialize(std::function<void(bool)> callback) {
    // Read before the subscriptions, since `OnActiveStateChanged` compares states with this key.
    activityStateKey = Core::Config()->GetConfigNode<ActivityConfig>(ActivityConfig::ConfigKey)->activityStateKey;
    if (const auto states = Core::States()) {
        states->ActiveStateChanged.Add(this, &ActivityService::OnActiveStateChanged);
        states->StartSucceeded.Add(this, &ActivityService::OnStartSucceeded);
    }
    if (Plugins::Sys::ISystem* system = FindSystemPlugin()) {
        // Each of these events counts as one nested entry or exit, so a disable has to be matched
        // by an enable before the window can go.
        system->DisableAllTouches.Add(this, [this] { Enter(); });
        system->EnableAllTouches.Add(this, [this] { Exit(); });
    }
    callback(true);
}

void ActivityService::OnDeinitialize(std::function<void()> callback) {
    if (const auto states = Core::States()) {
        states->ActiveStateChanged.RemoveAll(this);
        states->StartSucceeded.RemoveAll(this);
    }
    if (Plugins::Sys::ISystem* system = FindSystemPlugin()) {
        system->DisableAllTouches.RemoveAll(this);
        system->EnableAllTouches.RemoveAll(this);
    }
    callback();
}

// Counts the entry first and then takes one of three ways: it revives an exit that is still
// waiting, joins an activity already entered, or starts a new one.
void ActivityService::Enter(bool withTransition, ResultCallback callback) {
    Log::Info("Activity Enter");
    enterWithTransition = withTransition;
    entered.Raise();
    // The last exit is still waiting for a switch to end, so this entry cancels it. The exit's
    // callers hear false, and the new caller hears true without waiting for the window.
    if (std::exchange(isAwaitingStateTransitionDuringExit, false)) {
        ReportExit(false);
        if (callback) callback(true);
    } else if (entered.Value() > 1) {
        Log::InfoFormat("Activity was already entered. Raising entered state to '{0}'", entered.Value());
        // With a first entry still under way, the count is now 2 and this callback shares the
        // first one's result. Once that entry has finished, the callback is answered at once.
        if (isEntering) {
            enterCallbacks.push_back(std::move(callback));
        } else if (callback) {
            callback(true);
        }
    } else {
        isEntering = true;
        enterCallbacks.push_back(std::move(callback));
        // Without a state machine the window alone makes up the activity.
        if (Core::States()) {
            EnterActivityState();
        } else {
            ShowWindow();
        }
    }
}

// Enters the state now or notes in `awaiting` which event has to come first. That event's handler
// calls this method again, and all conditions are checked anew.
void ActivityService::EnterActivityState() {
    const auto states = Core::States();
    if (states->IsShuttingDown()) {
        Log::Warning(
            "Activity attempting to enter activity state while state machine is shutting down. This is a prohibited "
            "action.");
        awaiting = Awaiting::StateMachineStartup;
    } else if (!states->IsStarted()) {
        Log::Info("Activity awaiting for state machine startup.");
        awaiting = Awaiting::StateMachineStartup;
    } else if (states->IsSwitchingState()) {
        Log::Info("Activity awaiting for end of state transition.");
        awaiting = Awaiting::StateTransition;
    } else if (activityStateKey.empty()) {
        Log::Error("Activity State in activity config is not configured. Check ActivityConfig.");
    } else {
        Log::InfoFormat("Enter ActivityState '{0}'", activityStateKey);
        // The window follows later, when `OnActiveStateChanged` sees this state become active.
        states->EnterState(activityStateKey);
    }
}

void ActivityService::OnStartSucceeded() {
    if (awaiting != Awaiting::StateMachineStartup) return;
    // Cleared before the retry, which may set it again, for example to `StateTransition` when a
    // switch is already running.
    awaiting = Awaiting::Nothing;
    EnterActivityState();
}

void ActivityService::OnActiveStateChanged(States::State* last, States::State* next) {
    // A change in the middle of a switch is not its end, and entering or hiding has to wait for
    // that.
    if (Core::States()->IsSwitchingState() || Core::IsDeinitializing()) return;
    // An entry that was put off goes before the other cases, as the state it wants is not on the
    // stack yet.
    if (awaiting == Awaiting::StateTransition) {
        awaiting = Awaiting::Nothing;
        // The window was up before the switch took the state away, so it returns at once, ahead of
        // the state. `ShowWindow` then finds it visible and has nothing left to do.
        if (std::exchange(wasActivityStateAborted, false)) {
            if (const auto window = FindWindow()) window->ShowWithoutTransition();
        }
        EnterActivityState();
    } else if (next->Identifier() == activityStateKey) {
        Log::InfoFormat("ActivityState became active over '{0}'", TextOf(last));
        OnActivityStateActive(*next);
    } else if (isAwaitingStateTransitionDuringExit) {
        HideAndExit();
    }
}

void ActivityService::OnActivityStateActive(States::State& state) {
    // With no entry open and no exit waiting, somebody else entered the state. It is not adopted,
    // and no window is shown for it.
    if (entered.IsUnlocked() && !isAwaitingStateTransitionDuringExit) {
        Log::Warning(
            "Activity State became active without use of Core.Activity service. This is not recommended.Use "
            "'Core.Activity.Enter' instead of manipulating ActivityState yourself.");
        return;
    }
    activityState = &state;
    // The state can become active more than once while it is on the stack. Removing first keeps a
    // single subscription.
    state.Exited.RemoveAll(this);
    state.Exited.Add(this, &ActivityService::OnActivityStateExited);
    // The last exit came while the state was still on its way in. Now that `activityState` is set,
    // `HideAndExit` can leave it.
    if (isAwaitingStateTransitionDuringExit) {
        HideAndExit();
    } else {
        ShowWindow();
    }
}

// Tells a wanted exit from an unwanted one by the count. If entries are still open, something else
// removed the state, so the window is hidden and `OnActiveStateChanged` brings both back after the
// switch.
void ActivityService::OnActivityStateExited() {
    activityState = nullptr;
    if (entered.IsUnlocked()) return;
    Log::Info("ActivityState exited. It will be resumed once next state is loaded.");
    wasActivityStateAborted = true;
    awaiting = Awaiting::StateTransition;
    if (const auto window = FindWindow()) window->HideWithoutTransition();
}

void ActivityService::ShowWindow() {
    const auto window = FindWindow();
    // A missing or already visible window counts as success, so that callers waiting for the entry
    // still get an answer.
    if (!window || window->IsVisible()) {
        Log::Info("Activity cannot show ActivityWindow. Reporting successful show anyways.");
        FinishEntering(true);
        return;
    }
    Log::Info("Activity show ActivityWindow");
    // The callbacks test this reference when the window answers, and do nothing if it is empty by
    // then.
    const engine::Ref<ActivityService> self = this;
    const auto success = [self] {
        if (self) self->FinishEntering(true);
    };
    const auto fail = [self] {
        if (self) self->OnShowCancelled();
    };
    if (enterWithTransition) {
        window->Show(success, fail);
    } else {
        window->ShowWithoutTransition(success, fail);
    }
}

void ActivityService::OnShowCancelled() {
    // After the last exit a cancelled show is expected, and `HideAndExit` answers the callers.
    if (entered.IsUnlocked()) return;
    Log::Error("Something is interfering with ActivityWindow while Activity is using it. This should never happen!");
    FinishEntering(false);
    if (const auto state = std::exchange(activityState, nullptr)) {
        // Unsubscribed before the state is left. Otherwise `OnActivityStateExited` would find the
        // entries still open and arrange for the state to come back.
        state->Exited.RemoveAll(this);
        Core::States()->ExitState(*state);
    }
}

// Only the exit that brings the count to zero does any work. After two entries, the first exit
// lowers the count from 2 to 1 and its callback waits; the second reaches 0, and both callbacks
// get the same result.
void ActivityService::Exit(bool withTransition, ResultCallback callback) {
    Log::Info("Activity Exit");
    // Queued before the check, so that an exit without an entry is also answered, with false,
    // before the exception.
    exitCallbacks.push_back(std::move(callback));
    if (entered.IsUnlocked()) {
        ReportExit(false);
        Exceptions::Throw(std::logic_error("Trying to exit Activity when it was not entered"));
        return;
    }
    entered.Release();
    if (entered.IsLocked()) {
        Log::InfoFormat("Activity entered state released. Current entered state is '{0}'", entered.Value());
        return;
    }

    // The transition flag of the last exit decides; those of the nested ones are ignored.
    exitWithTransition = withTransition;
    // Left set, it would make the next entry that waits for a switch show the window too early.
    wasActivityStateAborted = false;
    const auto states = Core::States();
    // The entry was still put off, so neither state nor window is up. Dropping the wait is enough,
    // and the exit succeeds at once.
    if (const Awaiting awaited = std::exchange(awaiting, Awaiting::Nothing); awaited != Awaiting::Nothing) {
        Log::Info(awaited == Awaiting::StateMachineStartup
                      ? "Exit Activity during state during state machine startup wait"
                      : "Exit Activity during state transition wait");
        FinishEntering(false);
        ReportExit(true);
    } else if (!activityState && states && states->IsSwitchingState()) {
        isAwaitingStateTransitionDuringExit = true;
    } else {
        HideAndExit();
    }
}

void ActivityService::HideAndExit() {
    isAwaitingStateTransitionDuringExit = false;
    // Takes the state out of the field, so that it is left once and an entry made during the
    // hiding can set its own.
    const auto finish = [self = engine::Ref(this), state = std::exchange(activityState, nullptr)](bool isHidden) {
        if (!self) return;
        if (isHidden) {
            Log::InfoFormat("Hide Activity Window Success. Leaving ActivityState '{0}'", TextOf(state.Get()));
        } else {
            Log::Info("Hide Activity Window Fail.");
        }
        // If the hiding failed because somebody entered again, the state stays for that entry.
        if (state && (isHidden || !self->IsEntered())) {
            if (!isHidden) Log::Info("Leaving ActivityState on exit cancel");
            Core::States()->ExitState(*state);
        }
        self->ReportExit(isHidden);
    };
    // An entry that has not finished by now never will. Its callers hear of that last, as they may enter again.
    std::vector<ResultCallback> unfinished = std::exchange(enterCallbacks, {});
    // From here on a late answer from the window's show finds nothing to finish in
    // `FinishEntering`.
    isEntering = false;

    const auto window = FindWindow();
    if (!window || window->IsHidden()) {
        Log::Info("Activity cannot hide ActivityWindow. Reporting successful hide anyways.");
        finish(true);
    } else {
        Log::Info("Activity hide ActivityWindow");
        const auto hide = exitWithTransition ? &UI::IUIElement::Hide : &UI::IUIElement::HideWithoutTransition;
        std::invoke(hide, *window, std::bind_front(finish, true), std::bind_front(finish, false));
    }
    CallOnce(unfinished, false);
}

void ActivityService::FinishEntering(bool result) {
    // The first result counts. Later calls, such as those from showing the window again after a
    // state switch, change nothing.
    if (!std::exchange(isEntering, false)) return;
    Log::InfoFormat("Activity finish entering with result '{0}'", result);
    CallOnce(enterCallbacks, result);
}

void ActivityService::ReportExit(bool result) {
    Log::InfoFormat("Activity call exit callback with result '{0}'", result);
    CallOnce(exitCallbacks, result);
}

}  // namespace Halvenir
