#pragma once

#include <map>
#include <optional>

#include "states/required_scenes.h"
#include "states/state_service.h"
#include "states/states_config.h"
#include "states/window_roles.h"

namespace Halvenir::States {

/// Runs the states. The main states are in state_machine.cpp, and the substates in substate_stack.cpp.
class StateService final : public AsyncCoreService, public IStateService {
public:
    static void Describe(engine::Type<StateService>& type);

    std::shared_ptr<State> Active() const override { return active; }
    std::shared_ptr<State> CurrentState() const override { return currentState; }
    const std::vector<std::shared_ptr<State>>& StateStack() const override { return stateStack; }
    bool IsStarted() const override { return isStarted; }
    bool IsShuttingDown() const override { return !shutDownCallbacks.empty(); }
    bool IsSwitchingState() const override { return isSwitchingState; }
    float Progress() const override { return progressTracker.Progress(); }

    void StartUp() override;
    /// Lets a running switch end, then switches to a new init state. Throws without a callback.
    void ShutDown(std::function<void()> callback) override;
    void ProcessBackRequest() override;

    void SwitchState(const std::string& stateName, StateCallback callback, LoadingWindowBehaviour behaviour) override;
    void EnterSubstate(const std::string& stateKey, StateCallback callback) override;
    void EnterState(const std::string& stateIdentifier, StateCallback callback,
                    LoadingWindowBehaviour behaviour) override;
    void ReloadCurrentState(LoadingWindowBehaviour behaviour, std::function<void()> callback) override;
    void ExitCurrentState() override;
    void ExitState(const std::string& identifier) override;
    void ExitState(const State& state) override;
    void UnloadSubstate(const std::string& key) override;
    void UnloadSubstate(SubState& substate) override;

    /// Takes a leaving substate off the stack.
    void FinalizeSubstate(SubState& substate);

private:
    using StatePointer = std::shared_ptr<State>;
    using LoadingWindow = engine::Ref<UI::PredefinedWindows::ILoadingWindow>;

    enum class StateKind { Main, Sub };

    /// Why a state becomes active, which decides the hooks that run.
    enum class Activation { Switch, SubstateEntry, Return };

    struct Switch {
        StatePointer state;
        StateData data = {};
        LoadingWindowBehaviour behaviour = LoadingWindowBehaviour::Default;
        StateCallback callback = {};
        /// Unloads the last state's scenes first, whatever its data says.
        bool releaseScenes = false;
    };

    void OnInitialize(std::function<void(bool)> callback) override;
    void OnDeinitialize(std::function<void()> callback) override;
    StatePointer SwitchStateOfType(const engine::TypeInfo& type, StateCallback callback,
                                   LoadingWindowBehaviour behaviour) override;
    StatePointer EnterSubstateOfType(const engine::TypeInfo& type, StateCallback callback) override;
    void ExitStateOfType(const engine::TypeInfo& type) override;

    static std::string LookupKey(const std::string& key, StateKind kind);
    static LoadingWindow FindLoadingWindow();
    /// Creates it on first use. Null, with the reason logged, when that fails.
    StatePointer GetStateInstance(const std::string& key, StateKind kind);
    StateData DataOf(const State& state) const;
    bool RefusesSwitchTo(std::string_view name) const;
    void StartSwitch(Switch request);
    void SwitchToIdleState();

    engine::Routine ProcessShutDown();
    engine::Routine ProcessStateSwitch(Switch request);
    engine::Routine ShowLoadingWindow(LoadingWindow window);
    engine::Routine LeaveState(StatePointer last, StatePointer next, StateData lastData);
    engine::Routine LoadState(StatePointer state);
    void ActivateState(StatePointer last, StatePointer next, Activation activation);
    /// Answers whether the state went under an activity, where it is not active yet.
    bool PlaceOnStack(const StatePointer& state);

    engine::Routine ProcessSubstateEntry(StatePointer substate, SubStateData data);
    void AbortAllSubstates();
    engine::Routine UnloadUnwantedSubstates(StatePointer next, StateData nextData);
    engine::Routine PreloadSubstates(StateData data, bool isFirstSwitch);
    engine::Routine ProcessSubstateUnload(StatePointer substate);
    void LockScenesOf(const SubStateData& data);
    void ReleaseScenesOf(const State& substate);

    std::optional<ConfigReader> configReader;
    OperationsProgressTracker progressTracker;
    RequiredScenes requiredScenes{progressTracker};
    /// The scenes that each substate has locked, by its key.
    std::map<std::string, std::vector<std::string>> substateScenes;

    engine::OrderedMap<std::string, StatePointer> loadedStates;
    std::vector<StatePointer> stateStack;
    StatePointer active;
    StatePointer currentState;
    StatePointer transitionState = std::make_shared<CoreTransitionState>();
    std::vector<std::function<void()>> shutDownCallbacks;
    bool isStarted = false;
    bool isSwitchingState = false;
};

}  // namespace Halvenir::States
