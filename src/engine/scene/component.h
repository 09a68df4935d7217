#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <typeinfo>

#include "engine/async/task.h"
#include "engine/reflection/type.h"
#include "engine/runtime/event.h"
#include "engine/scene/object.h"

namespace engine {

/// An attribute of a component type: within each phase of a frame, and among the components that are created together,
/// lower orders go first. The default is 0; equals go in the order in which they were enabled.
struct HookOrder {
    int order = 0;
};

/// A piece of behaviour on an object. An exception in one of its hooks is logged and the frame goes on.
class Component : public Tracked {
public:
    static void Describe(Type<Component>& type);

    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    /// The object that it sits on.
    Object& Owner() const { return *owner; }
    const std::string& Name() const { return owner->Name(); }

    /// Its own switch, whatever its object says.
    bool IsEnabled() const { return enabled; }
    bool IsActiveAndEnabled() const { return running; }
    /// Whether its creation hook has run.
    bool IsCreated() const { return created; }
    void SetEnabled(bool newEnabled);

    /// Removes the component from its object at the frame's end.
    void Destroy();
    void DestroyNow();

    template <class T>
    Ref<T> Get() const {
        return owner->Get<T>();
    }

    /// Runs the routine up to its first wait. On an inactive object that is an error, and nothing runs.
    /// Disabling the component alone does not stop its routines.
    RoutineHandle Start(Routine routine);
    void StopAllRoutines();

protected:
    /// Once, when its fields are loaded and its whole tree is in place, even if inactive or in a template.
    /// For parts of the engine that must hold before creation; behaviour belongs in `OnCreate`.
    virtual void OnAttach() {}
    /// Once, inside the call that first makes its object active, even if the component is disabled.
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    /// Once, before its first frame or step hook.
    virtual void OnFirstFrame() {}
    virtual void OnDisable() {}
    /// After `OnDisable`, while references to it still hold. Only if it was created.
    virtual void OnDestroy() {}

    // These reach every created component of an active object.
    virtual void OnPause(bool /*paused*/) {}
    virtual void OnFocus(bool /*focused*/) {}
    virtual void OnQuit() {}

    /// Its object, or an ancestor, got another parent.
    virtual void OnParentChanged() {}
    virtual void OnLayerChanged() {}
    /// After `WatchTransform`: the transform of `moved`, which is its object or an ancestor, was written.
    /// The hook may write transforms, but must not change the hierarchy.
    virtual void OnTransformChanged(Object& /*moved*/) {}
    void WatchTransform(Writes heard = Writes::All);

private:
    friend class Lifecycle;
    friend class Object;
    friend class Trees;

    enum Phase { PhysicsStep, Frame, LateFrame, PhaseCount };

    // Each default takes the component off its list, so a hook that is not overridden costs one call in all.
    virtual void OnPhysicsStep() { hasHook[PhysicsStep] = false; }
    virtual void OnFrame() { hasHook[Frame] = false; }
    virtual void OnLateFrame() { hasHook[LateFrame] = false; }

    Object* owner = nullptr;
    /// From the pool, since the first routine of each of many pick-ups and pieces would otherwise take new memory.
    std::vector<RoutineHandle, PoolAllocator<RoutineHandle>> routines;
    int order = 0;
    bool hasHook[PhaseCount] = {true, true, true};
    bool listed[PhaseCount] = {};
    bool enabled = true;
    bool created = false;
    bool running = false;
    bool started = false;
    bool dying = false;
    bool watchesTransform = false;
    bool hearsSimulatedPoses = false;
};

/// The component as a `T`, or null, as `dynamic_cast` gives it. The cast is asked once for each concrete type on each
/// thread; after that, finding the `T` in a component costs a lookup, where a cast that fails compares type names.
template <class T>
T* CastTo(Component* component) {
    if (!component) return nullptr;
    struct Known {
        const std::type_info* type = nullptr;
        std::ptrdiff_t offset = 0;
        bool isT = false;
    };
    // Type descriptions lie side by side, so their addresses spread over the slots.
    thread_local std::array<Known, 32> known;
    const std::type_info& type = typeid(*component);
    Known& slot = known[reinterpret_cast<std::uintptr_t>(&type) / sizeof(std::type_info) % known.size()];
    char* const bytes = reinterpret_cast<char*>(component);
    if (slot.type != &type) {
        T* const cast = dynamic_cast<T*>(component);
        slot = {&type, cast ? reinterpret_cast<char*>(cast) - bytes : 0, cast != nullptr};
        return cast;
    }
    return slot.isT ? reinterpret_cast<T*>(bytes + slot.offset) : nullptr;
}

template <class T>
Ref<T> Object::Get() const {
    for (const auto& component : components) {
        if (T* found = CastTo<T>(component.get())) return found;
    }
    return nullptr;
}

template <class T>
void Object::Collect(std::vector<Ref<T>>& found) const {
    for (const auto& component : components) {
        if (T* match = CastTo<T>(component.get())) found.push_back(match);
    }
}

template <class T>
std::vector<Ref<T>> Object::GetAll() const {
    std::vector<Ref<T>> found;
    Collect(found);
    return found;
}

template <class T>
Ref<T> Object::GetInParents() const {
    for (const Object* object = this; object; object = object->parent) {
        if (Ref<T> found = object->Get<T>()) return found;
    }
    return nullptr;
}

template <class T>
Ref<T> Object::GetInChildren(Inactive inactive) const {
    if (Ref<T> own = Get<T>()) return own;
    for (const auto& child : children) {
        if (!child->active && inactive == Inactive::Skip) continue;
        if (Ref<T> found = child->GetInChildren<T>(inactive)) return found;
    }
    return nullptr;
}

template <class T>
void Object::CollectInChildren(std::vector<Ref<T>>& found, Inactive inactive) const {
    Collect(found);
    for (const auto& child : children) {
        if (child->active || inactive == Inactive::Include) child->CollectInChildren(found, inactive);
    }
}

template <class T>
std::vector<Ref<T>> Object::GetAllInChildren(Inactive inactive) const {
    std::vector<Ref<T>> found;
    CollectInChildren(found, inactive);
    return found;
}

}  // namespace engine
