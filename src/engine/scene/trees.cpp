/*
 * Builds and rearranges object trees without running hooks. Ownership travels in unique pointers:
 * Detach takes an object out of its owner's list and hands it to the caller, and Attach puts it
 * with its subtree below a parent or at the root of a scene. Both raise the shared hierarchy
 * version.
 */
#include "engine/scene/trees.h"

#include <utility>

#include <fmt/core.h>

#include "engine/scene/scenes.h"

namespace engine {

std::unique_ptr<Object> Trees::NewObject(std::string name) {
    return std::unique_ptr<Object>(new Object(std::move(name)));
}

std::shared_ptr<Component> Trees::NewComponent(const TypeInfo& type) {
    if (!type.IsA(TypeOf<Component>())) throw std::invalid_argument(fmt::format("\"{}\" is no component", type.name));
    return type.Create().As<Component>();
}

void Trees::Attach(const std::shared_ptr<Component>& component, Object& owner) {
    // A reference, so that typeid gives the component's actual class.
    const Component& attached = *component;
    if (const TypeInfo* type = Types::Find(typeid(attached))) {
        if (const HookOrder* declared = type->FindInherited<HookOrder>()) component->order = declared->order;
    }
    component->owner = &owner;
    owner.components.push_back(component);
    ++Object::hierarchyVersion;
}

Object& Trees::Attach(std::unique_ptr<Object> object, Object& parent) {
    object->parent = &parent;
    SetScene(*object, parent.scene);
    // The ancestors have to learn of watchers that arrive with the subtree.
    if (object->treeIsWatched) parent.NoteWatchedTree();
    return *parent.children.emplace_back(std::move(object));
}

Object& Trees::Attach(std::unique_ptr<Object> object, Scene& scene) {
    SetScene(*object, &scene);
    return *scene.roots.emplace_back(std::move(object));
}

std::unique_ptr<Object> Trees::Detach(Object& object) {
    auto& siblings = object.Siblings();
    const auto place = siblings.begin() + object.SiblingIndex();
    std::unique_ptr<Object> detached = std::move(*place);
    siblings.erase(place);
    object.parent = nullptr;
    ++Object::hierarchyVersion;
    return detached;
}

void Trees::SetScene(Object& object, Scene* scene) {
    object.scene = scene;
    // A pose that is already stale has been counted: two moves without a read between them raise
    // the version once.
    if (!std::exchange(object.worldIsStale, true)) ++object.transformVersion;
    ++Object::hierarchyVersion;
    for (const auto& child : object.children) SetScene(*child, scene);
}

}  // namespace engine
