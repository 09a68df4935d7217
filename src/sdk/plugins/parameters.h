#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {
class ContentNode;
}

namespace plugins {

/// Everything that a plug-in can be handed under a name. The first alternative is "no value".
using Parameter = std::variant<std::monostate, std::string, int, std::int64_t, float, double, bool>;

/// Named values in the order in which they were given: `{{"placement", "WIN_NEXT"}, {"level", 3}}`.
using Parameters = std::vector<std::pair<std::string, Parameter>>;

using TextMap = std::map<std::string, std::string, std::less<>>;

/// Null when the name is missing or has no value.
const Parameter* Find(const Parameters& parameters, std::string_view name);
/// Replaces the value of that name, or appends it.
void Set(Parameters& parameters, std::string_view name, Parameter value);

/// A text as it is, no value as the empty text, and anything else as in JSON.
std::string ToText(const Parameter& parameter);
/// One JSON object on one line.
std::string ToJson(const Parameters& parameters);
/// The members of a JSON object; lists and objects among them have no value. Throws when the node is no object.
Parameters ReadParameters(const engine::ContentNode& record);

}  // namespace plugins
