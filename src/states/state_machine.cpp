#include "states/state_machine.h"

#include "core/core.h"
#include "core/host/frame_hook_host.h"
#include "core/log.h"
#include "core/services/service_attributes.h"
#include "core/utility/reflection_utility.h"
#include "engine/runtime/log.h"
#include "engine/scene/scenes.h"
#include "states/activity/activity_service.h"

namespace Halvenir::States {

namespace {

// The shares of a switch. In single precision they add up to exactly 1.
constexpr float LastStateShare = 0.3f;
constexpr float NewScenesShare = 0.4f;
constexpr float SubstatesShare = 0.3f;

/// A faulty listener must not leave the machine in the middle of a switch.
template <class... Args>
void Announce(engine::Event<Args...>& event, std::type_identity_t<Args>... arguments) {
    engine::Contain("A listener of the state service", [&] { event.Raise(arguments...); });
}

bool IsInitState(const std::shared_ptr<State>& state) {
    return dynamic_cast<const CoreInitState*>(state.get()) != nullptr;
}

}  // namespace

void IStateService::Describe(engine::Type<IStateService>& type) {
    type.Interface().Base<IAsyncCoreService>();
    type.Attribute(
        ServiceTypeKeyAttribute{"servicesFacade/servicesConfig/stateServiceType", "Halvenir.States.StateService"});
    type.Attribute(Initialization::ServiceInitializationConfigurationAttribute{true});
}

void StateService::Describe(engine::Type<StateService>& type) {
    type.Base<AsyncCoreService>().Base<IStateService>().FormerName("Halvenir.States.DefaultStateModule");
    type.Attribute(RequiredServicesAttribute{});
    type.Attribute(InitializeAfterServicesAttribute{{"Halvenir.Logging.ILoggerConfiguratorService"}});
}

void StateService::OnInitialize(std::function<void(bool)> callback) {
    configReader.emplace();
    progressTracker.RootChangedTo.Add(this, [this](float progress) {
        if (const LoadingWindow window = FindLoadingWindow()) window->SetLoadingProgress(progress);
        Announce(ProgressChangedTo, progress);
    });
    progressTracker.RootCompleted.Add(this, [this] { Announce(OperationCompleted); });
    requiredScenes.Updated.Add(this, [this] { Announce(ScenesWereUpdated); });
    callback(true);
}

void StateService::OnDeinitialize(std::function<void()> callback) {
    for (const auto& [key, state] : std::exchange(loadedStates, {})) state->InternalOnDestroyed();
    callback();
}

void StateService::StartUp() {
    if (IsShuttingDown()) {
        Log::Warning("State machine cannot be started up while process of shutting it down is in progress.");
        return;
    }
    if (isStarted) {
        Log::Warning("States Service already started. Redundant StartUp call.");
        return;
    }
    const std::string firstScene = engine::Scenes::Active()->Name();
    const std::string initialState = configReader->ConfigNode().initialState;
    engine::Scenes::SetActive(Core::Scene());
    Log::InfoFormat("Starting Core state machine. Current scene: '{0}'", firstScene);

    const StatePointer init = std::make_shared<CoreInitState>();
    const StatePointer first = initialState.empty() ? std::make_shared<CoreIdleState>() : init;
    active = currentState = first;
    stateStack = {first};
    if (initialState.empty()) {
        Log::Warning("Could not resolve state identifier for startup. The initial state key is not set in the config.");
        requiredScenes.LockAllKnown();
    } else {
        Log::InfoFormat("Initializing state machine with state ('{1}') for scene '{0}'.", firstScene, initialState);
        SwitchState(initialState, {}, LoadingWindowBehaviour::Default);
    }
    isStarted = true;
    Announce(StartSucceeded);
    if (initialState.empty()) Announce(ActiveStateChanged, init.get(), first.get());
}

void StateService::ShutDown(std::function<void()> callback) {
    if (!callback) throw std::invalid_argument("Callback is required when using shutdown method!");
    if (!isStarted) {
        Log::Warning("State machine cannot be shut down while it is not started.");
        callback();
        return;
    }
    shutDownCallbacks.push_back(std::move(callback));
    if (shutDownCallbacks.size() > 1) {
        Log::Warning("State machine is already shutting down. Redundant call.");
        return;
    }
    Core::FrameHookHost()->StartRoutine(ProcessShutDown());
}

engine::Routine StateService::ProcessShutDown() {
    Switch request{.state = std::make_shared<CoreInitState>(), .releaseScenes = true};
    request.behaviour = configReader->ConfigNode().showLoadingWindowOnShutdown ? LoadingWindowBehaviour::ForceShow
                                                                               : LoadingWindowBehaviour::ForceDontShow;
    while (isSwitchingState) co_await engine::NextFrame();
    co_await RunOnHost(ProcessStateSwitch(std::move(request)));
    isStarted = false;
    // A callback may well destroy this service.
    for (const auto& callback : std::exchange(shutDownCallbacks, {})) engine::Contain("A shutdown callback", callback);
}

void StateService::ProcessBackRequest() {
    if (const StatePointer state = active) state->ProcessBackRequest();
}

void StateService::SwitchState(const std::string& stateName, StateCallback callback, LoadingWindowBehaviour behaviour) {
    if (RefusesSwitchTo(stateName)) return;
    const StatePointer state = GetStateInstance(stateName, StateKind::Main);
    if (!state) return;
    Log::InfoFormat("Will switch state to '{0}'.", state->Identifier());
    StartSwitch({state, DataOf(*state), behaviour, std::move(callback)});
}

std::shared_ptr<State> StateService::SwitchStateOfType(const engine::TypeInfo& type, StateCallback callback,
                                                       LoadingWindowBehaviour behaviour) {
    if (RefusesSwitchTo(type.FullName())) return nullptr;
    const std::string key = configReader->GetStateKeyForType(type, false);
    StatePointer state = key.empty() ? nullptr : GetStateInstance(key, StateKind::Main);
    if (state) StartSwitch({state, DataOf(*state), behaviour, std::move(callback)});
    return state;
}

void StateService::EnterState(const std::string& stateIdentifier, StateCallback callback,
                              LoadingWindowBehaviour behaviour) {
    if (GetStateInstance(stateIdentifier, StateKind::Sub)) {
        EnterSubstate(stateIdentifier, std::move(callback));
    } else {
        SwitchState(stateIdentifier, std::move(callback), behaviour);
    }
}

void StateService::ReloadCurrentState(LoadingWindowBehaviour behaviour, std::function<void()> callback) {
    if (isSwitchingState) {
        Log::Error("Can't switch state, because is currently in state switching progress");
    } else if (dynamic_cast<SubState*>(active.get())) {
        Log::Error("Can't reload state, as the current active state is a substate");
    } else if (active) {
        const auto onReloaded = [callback](State&) {
            if (callback) callback();
        };
        StartSwitch({active, DataOf(*active), behaviour, onReloaded, true});
    }
}

void StateService::SwitchToIdleState() {
    if (isSwitchingState) {
        Log::Error("Can't switch state to IdleState, because is currently in state switching progress");
        return;
    }
    StartSwitch({.state = std::make_shared<CoreIdleState>(), .behaviour = LoadingWindowBehaviour::ForceShow});
}

bool StateService::RefusesSwitchTo(std::string_view name) const {
    if (isSwitchingState) {
        Log::ErrorFormat("Can't switch state to '{0}', because is currently in state switching progress", name);
    }
    return isSwitchingState;
}

void StateService::StartSwitch(Switch request) {
    Core::FrameHookHost()->StartRoutine(ProcessStateSwitch(std::move(request)));
}

std::string StateService::LookupKey(const std::string& key, StateKind kind) {
    return kind == StateKind::Sub ? "sub_" + key : key;
}

StateService::LoadingWindow StateService::FindLoadingWindow() {
    const auto windows = Core::GetService<UI::IWindowRoles>();
    return windows ? windows->FindLoadingWindow() : nullptr;
}

std::shared_ptr<State> StateService::GetStateInstance(const std::string& key, StateKind kind) {
    if (key.empty()) {
        Log::Error("Requested state instance, but the state key can't be empty!");
        return nullptr;
    }
    if (const StatePointer* known = loadedStates.Find(LookupKey(key, kind))) return *known;

    std::string typeName;
    const auto readType = [&](const auto& data) {
        if (data) typeName = data->type;
        return data.has_value();
    };
    const bool isSubstate = kind == StateKind::Sub;
    if (!(isSubstate ? readType(configReader->GetSubstateData(key)) : readType(configReader->GetStateData(key)))) {
        return nullptr;
    }
    StatePointer state = Utility::ReflectionUtility::CreateInstance<State>(typeName);
    if (!state || (isSubstate && !dynamic_cast<SubState*>(state.get()))) {
        Log::ErrorFormat("Can't create state instance of type: '{0}'", typeName);
        return nullptr;
    }
    state->identifier = key;
    state->InternalOnCreated();
    loadedStates[LookupKey(key, kind)] = state;
    return state;
}

StateData StateService::DataOf(const State& state) const {
    return configReader->GetStateData(state.Identifier()).value_or(StateData());
}

engine::Routine StateService::ProcessStateSwitch(Switch request) {
    const StatePointer next = request.state;
    const StateData& data = request.data;
    isSwitchingState = true;
    AbortAllSubstates();
    const StatePointer last = stateStack.empty() ? nullptr : stateStack.back();
    if (last) stateStack.pop_back();
    active = transitionState;
    const auto progress = progressTracker.RegisterOperation();

    const bool isForced = request.behaviour == LoadingWindowBehaviour::ForceShow;
    const bool wantsWindow =
        isForced || (request.behaviour == LoadingWindowBehaviour::Default && data.showLoadingWindow);
    const LoadingWindow window = wantsWindow ? FindLoadingWindow() : nullptr;
    if (window) co_await ShowLoadingWindow(window);

    Log::InfoFormat("Will invoke ActiveStateWillChange event. Last state: '{0}', new state: '{1}'", TextOf(last.get()),
                    TextOf(next.get()));
    Announce(ActiveStateWillChange, last.get(), next.get());
    StateData lastData = last ? DataOf(*last) : StateData();
    lastData.releaseScenesBeforeLoadingNewState |= request.releaseScenes;
    const bool unloadsFirst = last && lastData.releaseScenesBeforeLoadingNewState;
    if (last) co_await LeaveState(last, next, lastData);
    if (!unloadsFirst) progress->Advance(LastStateShare);
    co_await RunOnHost(UnloadUnwantedSubstates(next, data));

    progressTracker.SetNextSuboperationMagnitude(NewScenesShare);
    for (const std::string& scene : data.scenes) Log::InfoFormat("Will load scene from the new state: '{0}'.", scene);
    Log::InfoFormat("Scene with index '{0}' will be set as the new active scene.", data.activeSceneIndex);
    requiredScenes.LockScenes(data.scenes);
    co_await RunOnHost(requiredScenes.LoadNewScenes(data.scenes, data.activeSceneIndex));
    if (last && !unloadsFirst) last->InternalOnUnloaded();
    co_await RunOnHost(LoadState(next));

    progressTracker.SetNextSuboperationMagnitude(SubstatesShare);
    co_await RunOnHost(PreloadSubstates(data, IsInitState(last)));

    if (window && (data.automaticallyHideLoadingWindow || isForced)) {
        Log::InfoFormat("Will hide loading window '{0}' from ProcessStateSwitch.", window->Key());
        window->Hide();
    }
    progressTracker.UnregisterOperation(*progress);
    Log::InfoFormat("Will switch active state from '{0}' to '{1}'", TextOf(last.get()), TextOf(next.get()));
    ActivateState(last, next, Activation::Switch);
    if (request.callback) request.callback(*next);
}

engine::Routine StateService::ShowLoadingWindow(LoadingWindow window) {
    Log::InfoFormat("Will show loading window '{0}' from ProcessStateSwitch.", window->Key());
    window->SetLoadingProgress(0);
    if (IsInitState(currentState)) {
        window->ShowWithoutTransition();
    } else {
        co_await WaitForWindowShow(window);
    }
}

engine::Routine StateService::LeaveState(StatePointer last, StatePointer next, StateData lastData) {
    last->InternalOnDeactivated(next.get());
    last->InternalOnExited(next.get());
    Log::InfoFormat("Will unload '{0}' state and load '{1}' state.", TextOf(last.get()), TextOf(next.get()));
    co_await RunOnHost(last->ProcessUnload(next.get()));

    for (const std::string& scene : lastData.scenes) Log::InfoFormat("Will release last state scene: '{0}'", scene);
    requiredScenes.ReleaseScenes(lastData.scenes);
    if (lastData.releaseScenesBeforeLoadingNewState) {
        using enum RequiredScenes::Memory;
        progressTracker.SetNextSuboperationMagnitude(LastStateShare);
        co_await RunOnHost(requiredScenes.UpdateScenes(lastData.clearMemoryImmediately ? Release : Keep));
        last->InternalOnUnloaded();
    }
    // A state that is reloaded is dropped here too, and lives on as the current one.
    if (!lastData.reuseInstanceObject) {
        loadedStates.Remove(last->Identifier());
        last->InternalOnDestroyed();
    }
}

engine::Routine StateService::LoadState(StatePointer state) {
    co_await RunOnHost(state->ProcessLoad());
    Announce(StateWasLoaded);
    co_await RunOnHost(RequiredScenes::CleanUpMemory());
    state->InternalOnLoaded();
}

void StateService::ActivateState(StatePointer last, StatePointer next, Activation activation) {
    const bool isCovered = PlaceOnStack(next);
    const bool isEntry = activation != Activation::Return;
    if (!isCovered && activation != Activation::Switch) {
        Announce(ActiveStateWillChange, last.get(), next.get());
        if (last) last->InternalOnDeactivated(next.get());
    }
    if (!dynamic_cast<SubState*>(next.get())) currentState = next;
    // A substate that leaves does not end the entry of another.
    if (isEntry) isSwitchingState = false;
    if (!isCovered) {
        active = next;
        Announce(ActiveStateChanged, last.get(), next.get());
    }
    if (isEntry) next->InternalOnEntered(last.get());
    if (!isCovered) {
        next->InternalOnActivated(last.get());
        Log::InfoFormat("Switched active state to '{0}'", next->Identifier());
    }
}

bool StateService::PlaceOnStack(const StatePointer& state) {
    if (!stateStack.empty() && stateStack.back() == state) return false;
    if (stateStack.empty() || !dynamic_cast<ActivitySubstate*>(stateStack.back().get())) {
        stateStack.push_back(state);
        return false;
    }
    const auto top = stateStack.end() - 1;
    if (top == stateStack.begin() || *(top - 1) != state) stateStack.insert(top, state);
    return true;
}

}  // namespace Halvenir::States
