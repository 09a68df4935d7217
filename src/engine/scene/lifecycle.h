#pragma once

#include "engine/scene/component.h"

namespace engine {

/// Calls the hooks of components, each at its time and in its order. Internal to the engine.
class Lifecycle {
public:
    /// Runs the attach hooks of trees that were just put together, and then those of activation.
    static void Introduce(std::span<Object* const> roots);
    static void Introduce(Component& component);
    /// Brings a tree in line with its switches and its place, after one of those changed.
    static void UpdateActivity(Object& root);
    /// Creates, enables or disables a component, whichever is due.
    static void UpdateActivity(Component& component);
    static void RaiseParentChanged(Object& root);
    static void RaiseLayerChanged(Object& object);
    static void RaiseTransformChanged(Component& component, Object& moved);
    /// Runs the action once the hooks that are being called now have all returned, or at once when none are. Many
    /// children that come or go together each ask their stack to arrange again, which it then does once.
    static void AfterHooks(Component& component, void (*action)(Component&));

    static void RunFirstFrameHooks();
    static void RunStepHooks();
    static void RunFrameHooks();
    static void RunLateHooks();
    static void RaisePause(bool paused);
    static void RaiseFocus(bool focused);
    static void RaiseQuit();

    /// Notes an object or a component for destruction at the frame's end.
    static void Doom(Tracked& victim);
    static void DestroyNow(Object& root);
    static void DestroyNow(Component& component);
    /// Keeps the memory of something destroyed until the frame's end.
    static void Bury(std::shared_ptr<void> remains);
    static void DestroyDoomed();
    static void Clear();

private:
    class Batch;

    template <class Hook>
    static void Broadcast(Hook hook);
    static void RunPhase(Component::Phase phase, void (Component::*hook)());
    static void Enlist(Component& component);
    static void SpreadActivity(Object& object, Batch& changed);
    static void RunDestroyHooks(Component& component);
    static void ExpireTree(Object& object);
};

}  // namespace engine
