#include "states/state.h"

#include "core/core.h"
#include "core/log.h"
#include "core/services/core_links.h"
#include "engine/runtime/log.h"
#include "states/state_machine.h"

namespace Halvenir::States {

void State::Describe(engine::Type<State>&) {}

void State::OnCreated() {
    Log::InfoFormat("State '{0}' created.", identifier);
}

void State::OnDestroyed() {
    Log::InfoFormat("State '{0}' destroyed.", identifier);
}

engine::Routine State::ProcessLoad() {
    co_return;
}

void State::OnLoaded() {
    Log::InfoFormat("State '{0}' loaded.", identifier);
    hasResourcesLoaded = true;
}

engine::Routine State::ProcessUnload(State*) {
    co_return;
}

void State::OnUnloaded() {
    Log::InfoFormat("State '{0}' unloaded.", identifier);
    hasResourcesLoaded = false;
}

void State::OnEntered(State*) {
    Log::InfoFormat("State '{0}' entered.", identifier);
}

void State::OnEnter(State*) {
    Log::InfoFormat("State '{0}' entered.", identifier);
}

void State::OnExited(State*) {
    Log::InfoFormat("State '{0}' exited.", identifier);
}

void State::OnExit(State*) {
    Log::InfoFormat("State '{0}' exited.", identifier);
}

void State::OnActivated(State*) {
    Log::InfoFormat("State '{0}' activated.", identifier);
}

void State::BecameActive(State*) {
    Log::InfoFormat("State '{0}' became active.", identifier);
}

void State::OnDeactivated(State*) {
    Log::InfoFormat("State '{0}' deactivated.", identifier);
}

void State::BecameInactive(State*) {
    Log::InfoFormat("State '{0}' became inactive.", identifier);
}

void State::ProcessBackRequest() {
    if (const auto windows = Core::GetService<IWindowFocus>()) windows->HideFocusedWindow();
}

void State::InternalOnCreated() {
    engine::Contain(identifier, [&] {
        OnCreated();
        Created.Raise();
    });
}

void State::InternalOnDestroyed() {
    engine::Contain(identifier, [&] {
        OnDestroyed();
        Destroyed.Raise();
    });
}

void State::InternalOnLoaded() {
    engine::Contain(identifier, [&] {
        OnLoaded();
        Loaded.Raise();
    });
}

void State::InternalOnUnloaded() {
    engine::Contain(identifier, [&] {
        OnUnloaded();
        Unloaded.Raise();
    });
}

void State::InternalOnEntered(State* other) {
    engine::Contain(identifier, [&] {
        OnEntered(other);
        OnEnter(other);
        Entered.Raise(other);
    });
}

void State::InternalOnExited(State* other) {
    engine::Contain(identifier, [&] {
        OnExited(other);
        OnExit(other);
        Exited.Raise(other);
    });
}

void State::InternalOnActivated(State* other) {
    engine::Contain(identifier, [&] {
        OnActivated(other);
        BecameActive(other);
        Activated.Raise(other);
    });
}

void State::InternalOnDeactivated(State* other) {
    engine::Contain(identifier, [&] {
        OnDeactivated(other);
        BecameInactive(other);
        Deactivated.Raise(other);
    });
}

void SubState::Describe(engine::Type<SubState>& type) {
    type.Base<State>();
}

void SubState::Leave() {
    WillLeave.Raise(*this);
    for (const auto& callback : std::exchange(leaveCallbacks, {})) callback(*this);
    if (stateService) {
        stateService->FinalizeSubstate(*this);
    } else {
        Log::Error("This substate was not initialised yet, but Leave was called!");
    }
}

void SubState::Abort() {
    leaveCallbacks.clear();
    WillAbort.Raise(*this);
    Aborted();
}

std::string TextOf(const State* state) {
    if (!state) return {};
    const engine::TypeInfo* type = engine::Types::Find(typeid(*state));
    return type ? type->FullName() : state->Identifier();
}

}  // namespace Halvenir::States
