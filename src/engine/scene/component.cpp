/*
 * Passes changes of activity and destruction on to `Lifecycle`, and keeps the routines that the
 * component started so that they can be stopped together.
 */
#include "engine/scene/component.h"

#include "engine/runtime/log.h"
#include "engine/scene/lifecycle.h"

namespace engine {

void Component::Describe(Type<Component>& type) {
    type.Abstract();
    type.Field("enabled", &Component::enabled);
    type.Method("SetEnabled", &Component::SetEnabled);
}

void Component::SetEnabled(bool newEnabled) {
    // Before creation only the flag changes.
    if (std::exchange(enabled, newEnabled) != newEnabled && created) Lifecycle::UpdateActivity(*this);
}

void Component::Destroy() {
    Lifecycle::Doom(*this);
}

void Component::DestroyNow() {
    Lifecycle::DestroyNow(*this);
}

RoutineHandle Component::Start(Routine routine) {
    if (!owner->IsActiveInHierarchy() || dying) {
        Log::Error("A routine cannot start on \"{}\", which is not active.", owner->Path());
        return {};
    }
    const std::shared_ptr<Fiber> fiber = std::move(routine).IntoFiber(*this);
    // Finished routines are dropped at each start, which keeps the list short. The new one is
    // listed before it runs, so its first part can already be stopped by `StopAllRoutines`.
    std::erase_if(routines, [](const RoutineHandle& other) { return !other.IsRunning(); });
    routines.emplace_back(fiber);
    fiber->Run();
    return RoutineHandle(fiber);
}

void Component::StopAllRoutines() {
    // The list is emptied first, so it is not the one being walked if stopping a routine starts
    // another.
    for (const RoutineHandle& routine : std::exchange(routines, {})) routine.Stop();
}

void Component::WatchTransform(Writes heard) {
    watchesTransform = true;
    hearsSimulatedPoses = heard == Writes::All;
    owner->hasTransformWatcher = true;
    // Only ever added to, since another component on the object may have asked for simulated
    // poses.
    owner->hearsSimulatedPoses |= hearsSimulatedPoses;
    owner->NoteWatchedTree();
}

}  // namespace engine
