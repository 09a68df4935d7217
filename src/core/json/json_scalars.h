#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/json/json_property.h"
#include "engine/reflection/type_of.h"

/// The text forms of single values. None depends on the locale.
namespace Halvenir::Serialization::Json {

/// Whether values of the type are written as one text rather than as an object or an array.
bool IsScalar(const engine::TypeInfo& type);
/// Whether a map with such keys can be written: texts, enumerations, numbers, flags and characters.
bool IsValidKeyType(const engine::TypeInfo& type);

bool EqualsIgnoringCase(std::string_view text, std::string_view lowerCaseWord);

/// The text of a scalar, neither escaped nor quoted: a float with 7 significant digits and a double with 15, a date as
/// yyyy-MM-ddTHH:mm:ss, a time span as [-][d.]hh:mm:ss[.fffffff], an enumerator by its name. Null gives "null", and
/// any other object the name of its type.
std::string ObjectValueToString(engine::Value value);

/// Converts a text and stores it. When the text does not convert, stores zero and answers false.
/// Throws when the target is a record, a list or a map and the kind does not stand for null.
bool TryParseValueType(engine::Value target, std::string_view text, JsonObjectType kind = JsonObjectType::String);

/// The scalar that a text stands for, if any.
template <class T>
std::optional<T> TryParse(std::string_view text) {
    T value{};
    return TryParseValueType({&engine::TypeOf<T>(), &value}, text) ? std::optional(value) : std::nullopt;
}

}  // namespace Halvenir::Serialization::Json
