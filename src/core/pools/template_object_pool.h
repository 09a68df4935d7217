#pragma once

#include <functional>
#include <string_view>

#include "core/pools/object_pool.h"
#include "engine/scene/component.h"

namespace Halvenir {

/// What a pool of scene objects tells its user. None is called for an object that no longer exists.
template <class T>
struct PoolCallbacks {
    std::function<void(T&)> objectCreated = {};
    std::function<void(T&)> willDestroyObject = {};
    std::function<void(T&)> objectTaken = {};
    std::function<void(T&)> objectReturned = {};
};

/// A pool of copies of a template, handed out as objects or, with a T, as that component of them.
/// It never switches an object on or off: its user does.
template <class T = engine::Object>
class TemplateObjectPool;

template <>
class TemplateObjectPool<engine::Object> : public BaseObjectPool<engine::Ref<engine::Object>> {
public:
    using Element = engine::Ref<engine::Object>;

    /// A missing template is reported to Exceptions. With `applyScale`, a copy's local scale is the template's
    /// whatever the scale of its parent.
    explicit TemplateObjectPool(Element original, Element parent = nullptr, bool applyScale = false,
                                PoolCallbacks<engine::Object> callbacks = {});
    explicit TemplateObjectPool(std::string_view resourcePath, Element parent = nullptr, bool applyScale = false,
                                PoolCallbacks<engine::Object> callbacks = {});

protected:
    /// Reports a template that lacks a component of that type.
    void RequireComponent(const engine::TypeInfo& type, bool (*hasComponent)(const engine::Object&)) const;

private:
    Element CreateElement() override;
    void DestroyElement(const Element& element) override;
    void OnObjectTaken(const Element& element) override;
    void OnObjectReturned(const Element& element) override;

    Element original;
    Element parent;
    bool applyScale;
    PoolCallbacks<engine::Object> callbacks;
};

template <class T>
class TemplateObjectPool : public TemplateObjectPool<engine::Object> {
public:
    explicit TemplateObjectPool(engine::Ref<T> original, Element parent = nullptr, bool applyScale = false,
                                const PoolCallbacks<T>& callbacks = {})
        : Objects(original ? Element(&original->Owner()) : Element(), parent, applyScale, ForObjects(callbacks)) {}

    explicit TemplateObjectPool(std::string_view resourcePath, Element parent = nullptr, bool applyScale = false,
                                const PoolCallbacks<T>& callbacks = {})
        : Objects(resourcePath, parent, applyScale, ForObjects(callbacks)) {
        RequireComponent(engine::TypeOf<T>(),
                         [](const engine::Object& object) { return static_cast<bool>(object.Get<T>()); });
    }

    engine::Ref<T> Get() { return Objects::Get()->template Get<T>(); }

    void Release(engine::Ref<T> component) {
        if (component) Objects::Release(&component->Owner());
    }

private:
    using Objects = TemplateObjectPool<engine::Object>;

    static PoolCallbacks<engine::Object> ForObjects(const PoolCallbacks<T>& typed) {
        const auto adapt = [](std::function<void(T&)> callback) {
            return [callback = std::move(callback)](engine::Object& object) {
                if (callback) callback(*object.Get<T>());
            };
        };
        return {adapt(typed.objectCreated), adapt(typed.willDestroyObject), adapt(typed.objectTaken),
                adapt(typed.objectReturned)};
    }
};

/// A pool of components that all sit on one object of its own.
template <class T>
class ComponentObjectPool : public BaseObjectPool<engine::Ref<T>> {
public:
    engine::Ref<engine::Object> Root() const { return root; }

private:
    engine::Ref<T> CreateElement() override { return root->Add<T>(); }

    void DestroyElement(const engine::Ref<T>& element) override {
        if (element) element->Destroy();
    }

    engine::Ref<engine::Object> root = engine::Object::Create("ComponentObjectPoolRoot");
};

}  // namespace Halvenir
