#pragma once

#include "engine/scene/component.h"

namespace Tarvex::Quenly {

/// Each part of the SDK sits on a child object that is named for its class.
template <class Part>
engine::Ref<Part> AddChild(const engine::Component& parent) {
    const std::string name(engine::TypeOf<Part>().ShortName());
    return engine::Object::Create(name, &parent.Owner())->template Add<Part>();
}

}  // namespace Tarvex::Quenly
