/*
 * Enters, exits, aborts, preloads and unloads the substates that lie above the main state. An
 * entry runs as a routine over several frames: it loads what is missing, then hands the substate
 * to ActivateState. Leaving the stack and being unloaded are separate: an exit keeps the instance
 * in loadedStates for the next entry, while an unload drops the instance and its scene locks.
 * Entries, exits by type and scene updates after an unload watch isSwitchingState, which the entry
 * routine sets, to keep out of a running switch.
 */
#include <algorithm>

#include "core/core.h"
#include "core/host/frame_hook_host.h"
#include "core/log.h"
#include "engine/runtime/log.h"
#include "states/state_machine.h"

namespace Halvenir::States {

namespace {

// Serves as both test and cast: null for a main state and for an empty pointer. The result owns
// nothing, so the caller must keep the shared pointer.
SubState* AsSubstate(const std::shared_ptr<State>& state) {
    return dynamic_cast<SubState*>(state.get());
}

void LogInactiveExit(const std::string& identifier) {
    Log::ErrorFormat("Cannot exit inactive State '{0}'", identifier);
}

}  // namespace

void StateService::EnterSubstate(const std::string& stateKey, StateCallback callback) {
    if (isSwitchingState) {
        Log::Error("Can't enter substate, because is currently in state switching progress");
        return;
    }
    // The refusal comes before this, so a refused call neither creates an instance nor keeps the
    // callback.
    const StatePointer state = GetStateInstance(stateKey, StateKind::Sub);
    if (!state) return;
    SubState& substate = *AsSubstate(state);
    substate.stateService = this;
    if (callback) substate.leaveCallbacks.push_back(std::move(callback));
    const SubStateData data = configReader->GetSubstateData(stateKey).value_or(SubStateData());
    // The routine outlives this call, so it takes the shared pointer and the data by value.
    Core::FrameHookHost()->StartRoutine(ProcessSubstateEntry(state, data));
}

std::shared_ptr<State> StateService::EnterSubstateOfType(const engine::TypeInfo& type, StateCallback callback) {
    const std::string key = configReader->GetStateKeyForType(type, true);
    const StatePointer state = key.empty() ? nullptr : GetStateInstance(key, StateKind::Sub);
    if (!state) return nullptr;
    // Read before the call, because the entry sets isSwitchingState itself, and reading it
    // afterwards could take a successful entry for a refusal.
    const bool isRefused = isSwitchingState;
    EnterSubstate(key, std::move(callback));
    return isRefused ? nullptr : state;
}

engine::Routine StateService::ProcessSubstateEntry(StatePointer substate, SubStateData data) {
    isSwitchingState = true;
    const LoadingWindow window = data.showLoadingWindow ? FindLoadingWindow() : nullptr;
    co_await WaitForWindowShow(window);
    // A substate that was preloaded or entered before goes straight to activation. Otherwise its
    // scenes are locked and loaded first, so that LoadState runs with them present. The index -1
    // keeps the active scene as it is.
    if (!substate->HasResourcesLoaded()) {
        LockScenesOf(data);
        co_await RunOnHost(requiredScenes.LoadNewScenes(data.scenes, -1));
        co_await RunOnHost(LoadState(substate));
    }
    if (window) window->Hide();
    // Here `active` is read after the waits above, so it is the state that is active now and not
    // the one from the time of the call.
    ActivateState(active, substate, Activation::SubstateEntry);
}

void StateService::FinalizeSubstate(SubState& substate) {
    if (stateStack.empty()) return;
    // This only warns: a substate lower in the stack is still removed below.
    if (stateStack.back().get() != &substate) {
        Log::Warning("State that is called to leave is not top substate! Make sure it is intended");
    }
    const auto place = std::ranges::find(stateStack, &substate, &StatePointer::get);
    if (place == stateStack.end()) return;
    // The copy keeps the instance alive through the exit hook and the activation, as erasing its
    // place drops the stack's own reference.
    const StatePointer leaving = *place;
    stateStack.erase(place);
    const StatePointer next = stateStack.empty() ? nullptr : stateStack.back();
    // Instances are reused, so callbacks still waiting here are dropped uncalled. Otherwise they
    // would run at the end of a later entry.
    substate.leaveCallbacks.clear();
    leaving->InternalOnExited(next.get());
    // An exit hook may have begun a switch or entered another substate.
    if (next && !stateStack.empty() && stateStack.back() == next) ActivateState(leaving, next, Activation::Return);
}

void StateService::ExitCurrentState() {
    if (stateStack.empty()) return;
    const StatePointer top = stateStack.back();
    // A substate is taken off within this call, whereas a lone main state needs a switch to the
    // idle state.
    if (SubState* substate = AsSubstate(top)) {
        FinalizeSubstate(*substate);
    } else if (stateStack.size() == 1) {
        SwitchToIdleState();
    } else {
        SwitchState(top->Identifier(), {}, LoadingWindowBehaviour::Default);
    }
}

void StateService::ExitState(const std::string& identifier) {
    if (stateStack.empty() || stateStack.back()->Identifier() != identifier) {
        LogInactiveExit(identifier);
    } else {
        ExitCurrentState();
    }
}

void StateService::ExitState(const State& state) {
    // A state that is not on the stack is ignored silently, while one that is covered by others is
    // logged as an error.
    if (std::ranges::count(stateStack, &state, &StatePointer::get) == 0) return;
    if (stateStack.back().get() == &state) {
        ExitCurrentState();
    } else {
        LogInactiveExit(state.Identifier());
    }
}

void StateService::ExitStateOfType(const engine::TypeInfo& type) {
    if (isSwitchingState) {
        Log::ErrorFormat("Can't exit state '{0}', because is currently in state switching progress", type.ShortName());
        return;
    }
    // Searches from the top down, so the match nearest the top is chosen. ExitState then still
    // refuses it if something lies above it.
    const auto found = std::find_if(stateStack.rbegin(), stateStack.rend(),
                                    [&](const StatePointer& state) { return engine::ValueOf(*state).type->IsA(type); });
    if (found != stateStack.rend()) ExitState(**found);
}

// Works from the top down until it meets a main state or the stack is empty. The states uncovered
// on the way become `active` by plain assignment, without ActivateState, so a substate about to be
// aborted is not activated first.
void StateService::AbortAllSubstates() {
    while (!stateStack.empty() && AsSubstate(stateStack.back())) {
        const StatePointer top = stateStack.back();
        // Popped before Abort, so that a FinalizeSubstate call for it from there does not find it
        // on the stack and returns without a second exit.
        stateStack.pop_back();
        Log::InfoFormat("Will abort substate '{0}'", top->Identifier());
        engine::Contain(top->Identifier(), [&] { AsSubstate(top)->Abort(); });
        const StatePointer next = stateStack.empty() ? nullptr : stateStack.back();
        top->InternalOnExited(next.get());
        active = next;
    }
    if (stateStack.size() > 1) {
        Log::Error("All substates has been aborted, but there is unexpected amount of states left in the stack");
    }
}

engine::Routine StateService::UnloadUnwantedSubstates(StatePointer next, StateData nextData) {
    // Collected first, because the waits below let other code change loadedStates, and removing
    // entries would disturb the iteration. If "map" and "shop" are loaded, the next state preloads
    // "map" and neither is preloaded on start, only "shop" is collected. A substate without
    // configuration counts as unwanted.
    std::vector<StatePointer> unwanted;
    for (const auto& [lookupKey, state] : loadedStates) {
        if (!AsSubstate(state) || nextData.Preloads(state->Identifier())) continue;
        const auto data = configReader->GetSubstateData(state->Identifier());
        if (!data || !data->preloadOnApplicationStart) unwanted.push_back(state);
    }
    for (const StatePointer& substate : unwanted) {
        ReleaseScenesOf(*substate);
        co_await RunOnHost(substate->ProcessUnload(next.get()));
    }
    for (const StatePointer& substate : unwanted)
        loadedStates.Remove(LookupKey(substate->Identifier(), StateKind::Sub));
}

void StateService::UnloadSubstate(const std::string& key) {
    const StatePointer* found = loadedStates.Find(LookupKey(key, StateKind::Sub));
    if (!found) return;
    // Copied before the removal, since `found` points into loadedStates. With the entry gone
    // before the routine starts, a second call for this key finds nothing to do.
    const StatePointer substate = *found;
    ReleaseScenesOf(*substate);
    loadedStates.Remove(LookupKey(key, StateKind::Sub));
    Core::FrameHookHost()->StartRoutine(ProcessSubstateUnload(substate));
}

void StateService::UnloadSubstate(SubState& substate) {
    const StatePointer* found = loadedStates.Find(LookupKey(substate.Identifier(), StateKind::Sub));
    // Compares the instance and not just the key, so an old object cannot unload a newer one that
    // took its key.
    if (found && found->get() == &substate) UnloadSubstate(substate.Identifier());
}

// The parameter holds the instance during the unload, as UnloadSubstate has already taken it out
// of loadedStates.
engine::Routine StateService::ProcessSubstateUnload(StatePointer substate) {
    co_await RunOnHost(substate->ProcessUnload(nullptr));
    // Two scene updates at once would both load what is missing.
    while (isSwitchingState) co_await engine::NextFrame();
    co_await requiredScenes.UpdateScenes(RequiredScenes::Memory::Keep);
}

engine::Routine StateService::PreloadSubstates(StateData data, bool isFirstSwitch) {
    const std::vector<SubStateData> configured = configReader->ConfigNode().subStates;
    std::vector<StatePointer> substates;
    for (const SubStateData& substateData : configured) {
        // Substates marked for application start count only in the first switch; later ones take
        // just those that the new state lists.
        if (!(isFirstSwitch && substateData.preloadOnApplicationStart) && !data.Preloads(substateData.key)) continue;
        const StatePointer substate = GetStateInstance(substateData.key, StateKind::Sub);
        // Skips a substate that could not be created, and a repeated key that gives the same
        // instance, which would otherwise be loaded and counted twice.
        if (!substate || std::ranges::count(substates, substate) > 0) continue;
        substates.push_back(substate);
        if (!substate->HasResourcesLoaded()) LockScenesOf(substateData);
    }

    const auto progress = progressTracker.RegisterOperation();
    for (const StatePointer& substate : substates) {
        // Each substate gets an equal part of the progress: with four, 0.25 each, and one that is
        // already loaded adds its 0.25 at once. An empty list never reaches the division.
        const float share = 1.0f / static_cast<float>(substates.size());
        if (substate->HasResourcesLoaded()) {
            progress->Advance(share);
            continue;
        }
        progressTracker.SetNextSuboperationMagnitude(share);
        co_await RunOnHost(requiredScenes.LoadNewScenes({}, -1));
        co_await RunOnHost(LoadState(substate));
    }
    progressTracker.UnregisterOperation(*progress);
}

void StateService::LockScenesOf(const SubStateData& data) {
    // Locks only when the key is new, so repeated calls for one substate hold a single lock that
    // one release can undo.
    if (substateScenes.try_emplace(data.key, data.scenes).second) requiredScenes.LockScenes(data.scenes);
}

void StateService::ReleaseScenesOf(const State& substate) {
    Log::InfoFormat("Unloading substate '{0}'", substate.Identifier());
    // Releases the list stored when locking, as the configured one may have changed since.
    // Extracting it also removes the entry, so a second release does nothing and a later load can
    // lock again.
    if (const auto held = substateScenes.extract(substate.Identifier())) requiredScenes.ReleaseScenes(held.mapped());
}

}  // namespace Halvenir::States
