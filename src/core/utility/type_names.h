#pragma once

#include <string>
#include <typeinfo>

namespace Halvenir::Utility {

/// A type's name for a message: the full name that it is registered under, or else the one that it has in the code.
std::string TypeNameOf(const std::type_info& type);

}  // namespace Halvenir::Utility
