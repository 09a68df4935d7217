#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/services/core_links.h"
#include "core/services/core_service.h"
#include "core/services/published.h"
#include "states/state.h"

namespace Halvenir::States {

/// Whether one switch shows the loading window. By default the new state's `showLoadingWindow` decides.
enum class LoadingWindowBehaviour { Default, ForceShow, ForceDontShow };

/// The application's state machine: one main state with its scenes, and a stack of substates above it. A switch takes
/// several frames. A call that is refused is logged and never calls back.
class IStateService : public virtual IAsyncCoreService, public IStateMachine {
public:
    using StateCallback = std::function<void(State&)>;
    /// With the last state, which may be null, and the new one.
    using StateSwitchAction = engine::Event<State*, State*>;

    static void Describe(engine::Type<IStateService>& type);

    engine::Event<> StartSucceeded;
    /// Before the last state is deactivated.
    StateSwitchAction ActiveStateWillChange;
    /// Before the new state's hooks run.
    StateSwitchAction ActiveStateChanged;
    /// After a scene update that loaded something.
    engine::Event<> ScenesWereUpdated;
    /// When a state's `ProcessLoad` has ended.
    engine::Event<> StateWasLoaded;
    engine::Event<float> ProgressChangedTo;
    /// When the progress has reached 1.
    engine::Event<> OperationCompleted;

    /// The top of the stack, or the transition state during a switch. Null before the start.
    virtual std::shared_ptr<State> Active() const = 0;
    /// The main state.
    virtual std::shared_ptr<State> CurrentState() const = 0;
    /// Bottom first.
    virtual const std::vector<std::shared_ptr<State>>& StateStack() const = 0;
    virtual bool IsStarted() const = 0;
    virtual bool IsShuttingDown() const = 0;
    /// True during a switch and during the entry of a substate.
    virtual bool IsSwitchingState() const = 0;
    /// Of the running switch, from 0 to 1; 0 when there is none.
    virtual float Progress() const = 0;

    /// Changes the main state. The callback comes when the new one is active.
    virtual void SwitchState(const std::string& stateName, StateCallback callback = {},
                             LoadingWindowBehaviour behaviour = LoadingWindowBehaviour::Default) = 0;
    /// The callback comes when the substate leaves through `Leave`, but not when it is aborted.
    virtual void EnterSubstate(const std::string& stateKey, StateCallback callback = {}) = 0;
    /// Enters the substate of that key if there is one, else switches to the main state.
    virtual void EnterState(const std::string& stateIdentifier, StateCallback callback = {},
                            LoadingWindowBehaviour behaviour = LoadingWindowBehaviour::Default) = 0;
    /// Unloads the main state and its scenes, and loads them again.
    virtual void ReloadCurrentState(LoadingWindowBehaviour behaviour = LoadingWindowBehaviour::Default,
                                    std::function<void()> callback = {}) = 0;

    /// Takes the top off the stack; a main state gives way to the idle state.
    virtual void ExitCurrentState() = 0;
    /// Only the top of the stack can be exited.
    virtual void ExitState(const std::string& identifier) = 0;
    virtual void ExitState(const State& state) = 0;
    /// Drops the instance and unloads its scenes, without taking it off the stack.
    virtual void UnloadSubstate(const std::string& key) = 0;
    virtual void UnloadSubstate(SubState& substate) = 0;

    // The same calls for the first configured state of a class. They give that state, or null when refused.
    template <std::derived_from<State> T>
    std::shared_ptr<T> SwitchState(StateCallback callback = {},
                                   LoadingWindowBehaviour behaviour = LoadingWindowBehaviour::Default) {
        return std::dynamic_pointer_cast<T>(SwitchStateOfType(engine::TypeOf<T>(), std::move(callback), behaviour));
    }

    template <std::derived_from<SubState> T>
    std::shared_ptr<T> EnterSubstate(StateCallback callback = {}) {
        return std::dynamic_pointer_cast<T>(EnterSubstateOfType(engine::TypeOf<T>(), std::move(callback)));
    }

    template <std::derived_from<State> T>
    std::shared_ptr<T> EnterState(StateCallback callback = {},
                                  [[maybe_unused]] LoadingWindowBehaviour behaviour = LoadingWindowBehaviour::Default) {
        if constexpr (std::derived_from<T, SubState>) {
            return EnterSubstate<T>(std::move(callback));
        } else {
            return SwitchState<T>(std::move(callback), behaviour);
        }
    }

    template <std::derived_from<State> T>
    void ExitState() {
        ExitStateOfType(engine::TypeOf<T>());
    }

protected:
    virtual std::shared_ptr<State> SwitchStateOfType(const engine::TypeInfo& type, StateCallback callback,
                                                     LoadingWindowBehaviour behaviour) = 0;
    virtual std::shared_ptr<State> EnterSubstateOfType(const engine::TypeInfo& type, StateCallback callback) = 0;
    virtual void ExitStateOfType(const engine::TypeInfo& type) = 0;
};

}  // namespace Halvenir::States

namespace Core {

/// The state service, or null when the core has none.
inline std::shared_ptr<Halvenir::States::IStateService> States() {
    return Published<Halvenir::States::IStateService>();
}

}  // namespace Core
