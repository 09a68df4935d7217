#include "core/pools/template_object_pool.h"

#include <fmt/core.h>

#include "core/exceptions.h"
#include "engine/content/assets.h"
#include "engine/scene/instantiate.h"

namespace Halvenir {

namespace {

using Objects = TemplateObjectPool<engine::Object>;

Objects::Element LoadOriginal(std::string_view path) {
    if (engine::Assets::Exists(path)) return engine::Assets::LoadTemplate(path);
    Exceptions::Throw(
        std::invalid_argument(fmt::format("Resource Load Exception. The resource under {0} can't be found!", path)));
    return nullptr;
}

void Notify(const std::function<void(engine::Object&)>& callback, const Objects::Element& element) {
    if (callback && element) callback(*element);
}

}  // namespace

Objects::TemplateObjectPool(Element original, Element parent, bool applyScale, PoolCallbacks<engine::Object> callbacks)
    : original(original), parent(parent), applyScale(applyScale), callbacks(std::move(callbacks)) {
    if (!original)
        Exceptions::Throw(std::invalid_argument("TemplateObjectPool requires template that is not a null reference."));
}

Objects::TemplateObjectPool(std::string_view resourcePath, Element parent, bool applyScale,
                            PoolCallbacks<engine::Object> callbacks)
    : original(LoadOriginal(resourcePath)), parent(parent), applyScale(applyScale), callbacks(std::move(callbacks)) {}

void Objects::RequireComponent(const engine::TypeInfo& type, bool (*hasComponent)(const engine::Object&)) const {
    if (!original || hasComponent(*original)) return;
    Exceptions::Throw(std::invalid_argument(fmt::format(
        "TemplateObjectPool<{0}> requires component of {0} type attached to template. Validate ", type.FullName())));
}

Objects::Element Objects::CreateElement() {
    const Element element =
        engine::Instantiate(original, {.position = engine::Vec3(0), .rotation = engine::Quat(1, 0, 0, 0)});
    if (parent) element->SetParent(parent);
    if (applyScale) element->SetLocalScale(original->LocalScale());
    Notify(callbacks.objectCreated, element);
    return element;
}

void Objects::DestroyElement(const Element& element) {
    Notify(callbacks.willDestroyObject, element);
    if (element) element->Destroy();
}

void Objects::OnObjectTaken(const Element& element) {
    Notify(callbacks.objectTaken, element);
}

void Objects::OnObjectReturned(const Element& element) {
    Notify(callbacks.objectReturned, element);
}

}  // namespace Halvenir
