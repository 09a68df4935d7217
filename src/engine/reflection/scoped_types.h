#pragma once

#include "engine/reflection/type.h"

namespace engine {

/// Forgets, when it ends, every type that was registered while it lived, as if it had never been: the types that one
/// test registers must not reach the next test in the same process, where service discovery, for one, would start a
/// service that another test described. Types registered before it are left as they were. Whatever uses the
/// forgotten types must end before it does.
class ScopedTypes {
public:
    ScopedTypes();
    ~ScopedTypes();
    ScopedTypes(const ScopedTypes&) = delete;
    ScopedTypes& operator=(const ScopedTypes&) = delete;

    /// As `TypeModule::Add` in the module "Tests", and findable by name at once.
    template <class T, class... Arguments>
    void Add(std::string_view name, void (*describe)(Type<T>&) = nullptr) {
        TypeModule("Tests").Add<T, Arguments...>(name, describe);
    }

private:
    /// How many types were registered when it began.
    std::size_t mark;
};

}  // namespace engine
