/*
 * Calls the hooks of components and carries out destruction. Hooks may change the hierarchy, so a
 * `Batch` first lists the components concerned and then calls those that still exist. A change of
 * activity first marks the objects of a tree, then creates, enables or disables their components,
 * and enabled ones are enlisted for the first-frame hook and after it for the repeating ones.
 * Destroyed trees and components lose their references once their destroy hooks have run, while
 * their memory waits in the graveyard for `DestroyDoomed`.
 */
#include "engine/scene/lifecycle.h"

#include "engine/runtime/log.h"
#include "engine/scene/scenes.h"
#include "engine/scene/trees.h"

namespace engine {

namespace {

/// The components that have one of the repeating hooks.
struct HookList {
    std::vector<Ref<Component>> members;
    // Wait here until their phase next runs, so that a hook that enables a component leaves
    // `members` alone while it is walked.
    std::vector<Ref<Component>> newcomers;
};

HookList hookLists[3];
std::vector<Ref<Component>> awaitingFirstFrame;
std::vector<Ref<Tracked>> doomed;
std::vector<std::shared_ptr<void>> graveyard;

struct Postponed {
    Ref<Component> component;
    void (*action)(Component&);
};
std::vector<Postponed> postponed;

template <class Hook>
void Call(Component& component, Hook hook) {
    try {
        std::invoke(hook, component);
    } catch (...) {
        const TypeInfo* type = Types::Find(typeid(component));
        Log::Exception(std::current_exception(),
                       fmt::format("{} on {}", type ? type->ShortName() : "a component", component.Owner().Path()));
    }
}

}  // namespace

/// Components whose hooks are about to run. They are listed first, since hooks change the hierarchy. Batches nest, and
/// share one stack so that they allocate nothing.
class Lifecycle::Batch {
public:
    Batch() { ++depth; }
    Batch(const Batch&) = delete;
    ~Batch() {
        stack.resize(first);
        if (--depth == 0) RunPostponed();
    }

    static bool IsRunning() { return depth > 0; }

    // Keeps this batch's entries sorted by order, and equal ones as they were added: after 0, 0
    // and 5, a new 0 goes third. Entries below `first` belong to outer batches and are left alone.
    void Add(Component& component) {
        // Nearly all orders are equal, so the place is found at once.
        auto place = stack.end();
        while (place != stack.begin() + first && place[-1].order > component.order) --place;
        stack.insert(place, {&component, component.order});
    }

    void AddObject(const Object& object) {
        for (const auto& component : object.components) Add(*component);
    }

    void AddTree(const Object& root) {
        AddObject(root);
        for (const auto& child : root.children) AddTree(*child);
    }

    /// Skips those that were destroyed meanwhile.
    template <class Action>
    void ForEach(Action action) const {
        // Nested batches may grow the stack and move it, so entries are read by index, and `end`
        // is taken before the first action.
        for (std::size_t index = first, end = stack.size(); index < end; ++index) {
            if (Component* component = stack[index].component.Get()) action(*component);
        }
    }

private:
    struct Entry {
        Ref<Component> component;
        int order;
    };

    /// Those that were put off while it ran may put off more, which the same loop then serves.
    static void RunPostponed() {
        // An action may open a batch of its own, whose end comes here again; it returns at once
        // and leaves its additions to the outer loop.
        if (std::exchange(isRunningPostponed, true)) return;
        for (std::size_t index = 0; index < postponed.size(); ++index) {
            const auto [component, action] = postponed[index];
            if (component) Call(*component, action);
        }
        postponed.clear();
        isRunningPostponed = false;
    }

    static inline std::vector<Entry> stack;
    static inline int depth = 0;
    static inline bool isRunningPostponed = false;
    std::ptrdiff_t first = std::ssize(stack);
};

void Lifecycle::AfterHooks(Component& component, void (*action)(Component&)) {
    if (!Batch::IsRunning()) return Call(component, action);
    postponed.push_back({&component, action});
}

void Lifecycle::Introduce(std::span<Object* const> roots) {
    {
        // Every attach hook, over all roots, runs before the first activation. The block ends this
        // batch early, so that with no outer batch, postponed actions run in between too.
        Batch all;
        for (Object* root : roots) all.AddTree(*root);
        all.ForEach([](Component& component) { Call(component, &Component::OnAttach); });
    }
    Batch activated;
    for (Object* root : roots) SpreadActivity(*root, activated);
    activated.ForEach([](Component& component) { UpdateActivity(component); });
}

void Lifecycle::Introduce(Component& component) {
    Call(component, &Component::OnAttach);
    UpdateActivity(component);
}

void Lifecycle::UpdateActivity(Object& root) {
    Batch changed;
    SpreadActivity(root, changed);
    changed.ForEach([](Component& component) { UpdateActivity(component); });
}

void Lifecycle::SpreadActivity(Object& object, Batch& changed) {
    // A root needs a scene to be active. A template has neither parent nor scene, so its tree
    // stays inactive whatever its switches say.
    const bool placeIsActive = object.parent ? object.parent->activeInHierarchy : object.scene != nullptr;
    const bool active = object.active && placeIsActive && !object.dying;
    // Children depend on this result and their own switches, so when it stays the same the tree
    // below needs no visit.
    if (object.activeInHierarchy == active) return;
    object.activeInHierarchy = active;
    ++Object::hierarchyVersion;
    changed.AddObject(object);
    for (const auto& child : object.children) SpreadActivity(*child, changed);
}

void Lifecycle::UpdateActivity(Component& component) {
    // Asked anew each time, since the create hook may switch the object off or destroy the
    // component.
    const auto isAwake = [&] { return component.owner->activeInHierarchy && !component.dying; };
    // `created` is set before the call, so an update from inside the hook does not create twice.
    if (isAwake() && !std::exchange(component.created, true)) Call(component, &Component::OnCreate);
    // Routines end when the object goes inactive or the component dies, but not when only the
    // component is disabled.
    if (!isAwake()) component.StopAllRoutines();

    const bool running = isAwake() && component.enabled;
    if (std::exchange(component.running, running) == running) return;
    if (running) Enlist(component);
    Call(component, running ? &Component::OnEnable : &Component::OnDisable);
}

void Lifecycle::Enlist(Component& component) {
    if (!component.started) return awaitingFirstFrame.push_back(&component);
    for (int phase = 0; phase < Component::PhaseCount; ++phase) {
        // Disabled and enabled again between two runs of a phase, a component is still in the
        // list; `listed` keeps it from being entered twice.
        if (component.hasHook[phase] && !std::exchange(component.listed[phase], true)) {
            hookLists[phase].newcomers.push_back(&component);
        }
    }
}

void Lifecycle::RaiseParentChanged(Object& root) {
    Batch batch;
    batch.AddTree(root);
    batch.ForEach([](Component& component) { Call(component, &Component::OnParentChanged); });
}

void Lifecycle::RaiseLayerChanged(Object& object) {
    Batch batch;
    batch.AddObject(object);
    batch.ForEach([](Component& component) { Call(component, &Component::OnLayerChanged); });
}

void Lifecycle::RaiseTransformChanged(Component& component, Object& moved) {
    Call(component, [&](Component& watcher) { watcher.OnTransformChanged(moved); });
}

void Lifecycle::RunFirstFrameHooks() {
    while (!awaitingFirstFrame.empty()) {
        Batch batch;
        for (const Ref<Component>& component : awaitingFirstFrame) {
            if (component) batch.Add(*component);
        }
        awaitingFirstFrame.clear();
        batch.ForEach([](Component& component) {
            // One that is not running is dropped here with `started` still unset, so enabling it
            // later puts it on the waiting list again. One that waits twice is stopped by
            // `started`.
            if (!component.running || std::exchange(component.started, true)) return;
            Enlist(component);
            Call(component, &Component::OnFirstFrame);
        });
    }
}

void Lifecycle::RunStepHooks() {
    RunPhase(Component::PhysicsStep, &Component::OnPhysicsStep);
}

void Lifecycle::RunFrameHooks() {
    RunPhase(Component::Frame, &Component::OnFrame);
}

void Lifecycle::RunLateHooks() {
    RunPhase(Component::LateFrame, &Component::OnLateFrame);
}

void Lifecycle::RunPhase(Component::Phase phase, void (Component::*hook)()) {
    auto& [members, newcomers] = hookLists[phase];
    // The test also writes: dropping a member clears its `listed`, so `Enlist` can enter it again.
    std::erase_if(members, [phase](const Ref<Component>& member) {
        return !member || !(member->listed[phase] = member->running && member->hasHook[phase]);
    });
    for (const Ref<Component>& newcomer : newcomers) {
        if (!newcomer) continue;
        const auto orderOf = [](const Ref<Component>& member) { return member->order; };
        // Goes behind members of equal order. The search reads the order of each member it meets,
        // so the destroyed ones had to be erased first.
        members.insert(std::ranges::upper_bound(members, newcomer->order, {}, orderOf), newcomer);
    }
    newcomers.clear();

    for (const Ref<Component>& member : members) {
        if (member && member->running) Call(*member, hook);
    }
}

template <class Hook>
void Lifecycle::Broadcast(Hook hook) {
    Batch batch;
    for (const Ref<Object>& root : Scenes::AllRoots()) batch.AddTree(*root);
    batch.ForEach([&](Component& component) {
        // Disabled components are called too, as long as their object is active.
        if (component.created && component.owner->activeInHierarchy) Call(component, hook);
    });
}

void Lifecycle::RaisePause(bool paused) {
    Broadcast([paused](Component& component) { component.OnPause(paused); });
}

void Lifecycle::RaiseFocus(bool focused) {
    Broadcast([focused](Component& component) { component.OnFocus(focused); });
}

void Lifecycle::RaiseQuit() {
    Broadcast(&Component::OnQuit);
}

void Lifecycle::Doom(Tracked& victim) {
    doomed.push_back(&victim);
}

void Lifecycle::DestroyNow(Object& root) {
    if (!root.scene)
        throw std::logic_error(fmt::format("\"{}\" belongs to a template and cannot be destroyed.", root.name));
    if (std::exchange(root.dying, true)) return;
    // `dying` makes the tree count as inactive, so its disable hooks run before the first destroy
    // hook.
    UpdateActivity(root);
    Batch batch;
    batch.AddTree(root);
    batch.ForEach([&](Component& component) {
        // An earlier hook may have moved it to safety.
        if (component.owner->IsInside(root)) RunDestroyHooks(component);
    });
    ExpireTree(root);
    Bury(Trees::Detach(root));
}

void Lifecycle::DestroyNow(Component& component) {
    if (component.dying) return;
    RunDestroyHooks(component);
    component.Expire();
    auto& siblings = component.owner->components;
    const auto place = std::ranges::find(siblings, &component, &std::shared_ptr<Component>::get);
    Bury(std::move(*place));
    siblings.erase(place);
    ++Object::hierarchyVersion;
}

void Lifecycle::RunDestroyHooks(Component& component) {
    if (std::exchange(component.dying, true)) return;
    UpdateActivity(component);
    // A component whose object was never active had no create hook and so gets no destroy hook.
    if (component.created) Call(component, &Component::OnDestroy);
}

void Lifecycle::ExpireTree(Object& object) {
    object.dying = true;
    object.Expire();
    for (const auto& component : object.components) {
        component->dying = true;
        component->Expire();
    }
    for (const auto& child : object.children) ExpireTree(*child);
}

void Lifecycle::Bury(std::shared_ptr<void> remains) {
    graveyard.push_back(std::move(remains));
}

void Lifecycle::DestroyDoomed() {
    // Destroy hooks and the ends of tasks may doom more.
    while (!doomed.empty() || !graveyard.empty()) {
        for (std::size_t index = 0; index < doomed.size(); ++index) {
            // Null for a victim that was noted twice or went with its parent; both casts then fail
            // and nothing happens.
            Tracked* victim = doomed[index].Get();
            Contain("a destruction", [victim] {
                if (auto* object = dynamic_cast<Object*>(victim)) return DestroyNow(*object);
                if (auto* component = dynamic_cast<Component*>(victim)) return DestroyNow(*component);
            });
        }
        doomed.clear();
        // Tasks end while their owners' memory is still there for the destructors of their locals.
        const auto remains = std::exchange(graveyard, {});
        // What ending tasks doom or bury goes into the emptied lists and brings another round;
        // `remains` is freed at the end of this one.
        Fiber::StopOrphans();
    }
}

void Lifecycle::Clear() {
    DestroyDoomed();
    awaitingFirstFrame.clear();
    for (HookList& list : hookLists) list = {};
}

}  // namespace engine
