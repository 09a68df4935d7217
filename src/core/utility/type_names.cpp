/*
 * Finds a readable type name in the registry or by demangling.
 */
#include "core/utility/type_names.h"

#include <cstdlib>
#include <memory>

#include <cxxabi.h>

#include "engine/reflection/type_of.h"

namespace Halvenir::Utility {

std::string TypeNameOf(const std::type_info& type) {
    const engine::TypeInfo* described = engine::Types::Find(type);
    if (described && described->IsRegistered()) return described->FullName();
    // The demangler allocates with `malloc`, hence `free`; on failure it gives null, and the raw
    // name is used.
    const std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr),
                                                      std::free);
    return name ? name.get() : type.name();
}

}  // namespace Halvenir::Utility
