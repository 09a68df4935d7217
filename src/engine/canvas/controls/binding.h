#pragma once

#include <optional>

#include "engine/scene/component.h"

namespace engine {

/// A call of a described method, set up in content: `"Hide"`, or `{"target": ..., "method": ..., "argument": ...}`.
struct Binding {
    static void Describe(Type<Binding>& type);

    /// Without one, the call goes to the nearest object from the sender upwards that has the method.
    Ref<Object> target;
    /// Of one of the object's components, or else of the object itself.
    std::string method;
    /// As content wrote it. It takes the place of what the sender would pass.
    std::optional<std::string> argument;
    /// Where it was written, for errors.
    std::string place;

    /// Throws when nothing has the method.
    void Invoke(Object& sender, Value passed) const;
};

/// The calls that content hangs on something that happens: one, or a list of them.
struct Bindings {
    static void Describe(Type<Bindings>& type);

    std::vector<Binding> calls;

    /// A method may take the passed value or nothing. A call that fails is logged, and the others go on.
    void Invoke(Object& sender, Value passed = {}) const;
};

}  // namespace engine
