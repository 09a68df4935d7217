#pragma once

#include "engine/scene/component.h"

namespace engine {

/// Puts object trees together and takes them apart without running any hook. Internal to the engine.
class Trees {
public:
    static std::unique_ptr<Object> NewObject(std::string name);
    /// Throws when the type is no component that can be created.
    static std::shared_ptr<Component> NewComponent(const TypeInfo& type);
    static void Attach(const std::shared_ptr<Component>& component, Object& owner);
    static Object& Attach(std::unique_ptr<Object> object, Object& parent);
    static Object& Attach(std::unique_ptr<Object> object, Scene& scene);
    static std::unique_ptr<Object> Detach(Object& object);
    /// Sets the object's own switch alone.
    static void SetActive(Object& object, bool active) { object.active = active; }

private:
    static void SetScene(Object& object, Scene* scene);
};

}  // namespace engine
