#pragma once

#include <optional>

#include "engine/scene/component.h"

namespace engine {

/// Where a new copy goes: `Instantiate(coin, {.parent = road, .position = spot})`.
struct Placement {
    /// Without one, the copy is a root of `scene`, or else of the active scene.
    Ref<Object> parent{};
    /// In the world. What is left out is copied from the original's local pose.
    std::optional<Vec3> position{};
    std::optional<Quat> rotation{};
    Ref<Scene> scene{};
};

/// Copies a template or a live object with its children and the described fields of its components. References into
/// the original then lead into the copy, plain records are copied, assets are shared, and the name gets "(Clone)".
/// The creation and enable hooks of an active copy run inside this call.
Ref<Object> Instantiate(Ref<Object> original, const Placement& placement = {});

/// Copies the component's whole object and gives the component's twin.
Ref<Component> InstantiateOwnerOf(const Component& original, const Placement& placement);

template <std::derived_from<Component> T>
Ref<T> Instantiate(Ref<T> original, const Placement& placement = {}) {
    return InstantiateOwnerOf(*original, placement).template As<T>();
}

}  // namespace engine
