#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// The plain values in the root dictionary of an XML property list, as texts; a flag reads "True" or "False".
/// None when the text is no property list or its root is no dictionary.
std::optional<std::map<std::string, std::string, std::less<>>> ReadPropertyList(std::string_view xml);

}  // namespace engine
