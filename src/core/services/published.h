#pragma once

#include <memory>

#include "engine/reflection/type_of.h"

// How a layer above the core adds the accessor of its service to `Core`, next to the service's interface:
//
//     namespace Core {
//     inline std::shared_ptr<Halvenir::IClockService> Clock() { return Published<Halvenir::IClockService>(); }
//     }

namespace Core {

/// The service published under the interface with that description, pointing at that interface; null when none is.
std::shared_ptr<void> PublishedAs(const engine::TypeInfo& identifyingType);

/// The service published under its interface T: the one that the configuration chose for T, or T's default.
template <class T>
std::shared_ptr<T> Published() {
    return std::static_pointer_cast<T>(PublishedAs(engine::TypeOf<T>()));
}

}  // namespace Core
