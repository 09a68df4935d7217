#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Halvenir {
class PropertyTree;
}

/// The framework's JSON dialect, as text. Its leniencies and the order in which it writes are a stored format.
namespace Halvenir::Serialization::Json {

/// How many objects and arrays may lie inside one another.
inline constexpr int MaxDepth = 256;

class InvalidJsonFormatException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    InvalidJsonFormatException(const std::string& message, std::size_t offset)
        : std::runtime_error(message), offset(offset) {}

    /// The byte of the text at which the reader stopped, when it is known.
    std::optional<std::size_t> offset;
};

/// Reads the first object or array of a text. A text that ends early gives what was read so far, an empty text an
/// empty tree. Throws `InvalidJsonFormatException`.
std::shared_ptr<PropertyTree> GetPropertyTreeFromJson(std::string_view text);
/// The same, and tells whether the text ended before the first object or array had closed.
std::shared_ptr<PropertyTree> GetPropertyTreeFromJson(std::string_view text, bool& endsEarly);

/// Writes a tree: on each level the properties, then the subtrees, which reorders an array that holds both.
std::string GetJsonFromPropertyTree(const PropertyTree& tree, bool prettyPrint = false);

/// Indents compact JSON with tabs.
std::string PrettyPrintJson(std::string_view text);

std::string Escape(std::string_view text);
/// Appends a text, escaped and between double quotes.
void AppendQuoted(std::string& output, std::string_view text);

bool IsValidJsonNumber(std::string_view text);

}  // namespace Halvenir::Serialization::Json
