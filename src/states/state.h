#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/async/routine.h"
#include "engine/reflection/type.h"
#include "engine/runtime/event.h"

namespace Halvenir::States {

class StateService;

/// One mode of the application. The node "states" names its class and its scenes; the state service creates it and
/// runs it through the hooks below. `other` is the state before an entry or after an exit, and may be null.
class State : public engine::Tracked {
public:
    static void Describe(engine::Type<State>& type);

    // Each is raised after the hooks of the same step.
    engine::Event<> Created;
    engine::Event<> Destroyed;
    engine::Event<> Loaded;
    engine::Event<> Unloaded;
    engine::Event<State*> Entered;
    engine::Event<State*> Exited;
    engine::Event<State*> Activated;
    engine::Event<State*> Deactivated;

    State() = default;

    /// The identifier of a main state or the key of a substate, as configured.
    const std::string& Identifier() const { return identifier; }
    const std::string& Key() const { return identifier; }
    /// Set and cleared by the base `OnLoaded` and `OnUnloaded`.
    bool HasResourcesLoaded() const { return hasResourcesLoaded; }

protected:
    explicit State(std::string identifier) : identifier(std::move(identifier)) {}

    // The base hooks log the step. An exception in a hook is logged, and the switch goes on.
    virtual void OnCreated();
    virtual void OnDestroyed();
    /// The state's own loading, after its scenes are there. The switch waits for it.
    virtual engine::Routine ProcessLoad();
    virtual void OnLoaded();
    virtual engine::Routine ProcessUnload(State* next);
    virtual void OnUnloaded();
    virtual void OnEntered(State* other);
    virtual void OnEnter(State* other);
    virtual void OnExited(State* other);
    virtual void OnExit(State* other);
    /// After the entry, and again whenever the last substate above it has left.
    virtual void OnActivated(State* other);
    virtual void BecameActive(State* other);
    virtual void OnDeactivated(State* other);
    virtual void BecameInactive(State* other);
    /// Hides the focused window.
    virtual void ProcessBackRequest();

private:
    friend class StateService;

    void InternalOnCreated();
    void InternalOnDestroyed();
    void InternalOnLoaded();
    void InternalOnUnloaded();
    void InternalOnEntered(State* other);
    void InternalOnExited(State* other);
    void InternalOnActivated(State* other);
    void InternalOnDeactivated(State* other);

    std::string identifier;
    bool hasResourcesLoaded = false;
};

/// A state that lies on the stack above the main state until it leaves, or until a switch aborts it.
class SubState : public State {
public:
    static void Describe(engine::Type<SubState>& type);

    engine::Event<SubState&> WillLeave;
    engine::Event<SubState&> WillAbort;

    /// Takes it off the stack and makes the state below active again.
    virtual void Leave();
    virtual void Abort();

protected:
    virtual void Aborted() {}

private:
    friend class StateService;

    engine::Ref<StateService> stateService;
    /// Of those who entered it this time.
    std::vector<std::function<void(State&)>> leaveCallbacks;
};

/// Current before the first switch and after a shutdown.
class CoreInitState final : public State {
public:
    static constexpr const char* StateKey = "CoreInit";
    CoreInitState() : State(StateKey) {}

private:
    void ProcessBackRequest() override {}
};

/// Current when no configured state is.
class CoreIdleState final : public State {
public:
    static constexpr const char* StateKey = "CoreIdle";
    CoreIdleState() : State(StateKey) {}
};

/// Active while a switch runs.
class CoreTransitionState final : public State {
public:
    static constexpr const char* StateKey = "CoreTransition";
    CoreTransitionState() : State(StateKey) {}

private:
    void ProcessBackRequest() override {}
};

/// How log lines name a state: by its full type name. Empty for null.
std::string TextOf(const State* state);

}  // namespace Halvenir::States
