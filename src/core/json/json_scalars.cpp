/*
 * Turns single values into text and back, choosing the form by the kind in the value's type.
 * Writing goes through ObjectValueToString, which unwraps the value and picks a formatter. Reading
 * goes through TryParseValueType, which parses straight into a scalar target, or fills a temporary
 * of the held type and assigns that. The parsers write through raw addresses, so the kind must
 * match the memory behind it. Some of them store a number before they have accepted the whole
 * text; TryParseValueType covers this by resetting the target after a failure.
 */
#include "core/json/json_scalars.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

#include "core/json/time_text.h"
#include "core/properties/property_tree.h"
#include "core/utility/reflection_utility.h"
#include "engine/platform/utf8.h"

namespace Halvenir::Serialization::Json {
namespace {

using engine::Kind;

// The cast is unchecked: T has to be the C++ type behind the value's kind.
template <class T>
T& At(engine::Value value) {
    return *static_cast<T*>(value.address);
}

/// Calls the action with the value as its own integer type.
template <class Action>
auto VisitInteger(engine::Value value, Action action) {
    switch (value.type->kind) {
        case Kind::Int8: return action(At<std::int8_t>(value));
        case Kind::UInt8: return action(At<std::uint8_t>(value));
        case Kind::Int16: return action(At<std::int16_t>(value));
        case Kind::UInt16: return action(At<std::uint16_t>(value));
        case Kind::Int32: return action(At<std::int32_t>(value));
        case Kind::UInt32: return action(At<std::uint32_t>(value));
        case Kind::Int64: return action(At<std::int64_t>(value));
        // Kinds without a case of their own land here and are treated as 64-bit unsigned, so
        // callers must deal with the non-integer kinds first.
        default: return action(At<std::uint64_t>(value));
    }
}

std::string FormatReal(double value, int digits) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // The digits are significant ones, and G changes to an exponent for very large or small
    // numbers: 1e20 gives 1E+20.
    return fmt::format("{0:.{1}G}", value, digits);
}

std::string FormatEnum(engine::Value value) {
    const std::int64_t number = value.type->enumeration->get(value.address);
    const engine::TypeInfo::Enumerator* enumerator = value.type->FindEnumerator(number);
    return enumerator ? enumerator->name : std::to_string(number);
}

std::string_view Trim(std::string_view text) {
    constexpr std::string_view Blanks = " \t\n\v\f\r";
    // In a blank text the search gives npos, which min cuts to the text's length. The search on
    // the empty rest gives npos too, and npos + 1 wraps to 0.
    text.remove_prefix(std::min(text.find_first_not_of(Blanks), text.size()));
    return text.substr(0, text.find_last_not_of(Blanks) + 1);
}

// The number must take up the whole text. For 12x the answer is false, although 12 has already
// been stored.
template <class Number>
bool ParseWhole(std::string_view text, Number& number) {
    const auto [end, error] = std::from_chars(text.begin(), text.end(), number);
    return error == std::errc() && end == text.end();
}

template <class Integer>
bool ParseInteger(std::string_view text, Integer& integer) {
    text = Trim(text);
    // from_chars takes no plus sign, so it is removed here. The plus of +-5 stays, because the
    // text would otherwise pass as -5.
    if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
    return ParseWhole(text, integer);
}

/// Beside the usual forms it takes a sign at the end, parentheses for a negative, group commas and a currency sign.
template <class Real>
bool ParseReal(std::string_view text, Real& real) {
    text = Trim(text);
    // from_chars also knows spellings such as inf. Those are kept out, since they fail the digit
    // test further down.
    if (text == "NaN" || text == "Infinity" || text == "-Infinity") return ParseWhole(text, real);

    std::string plain(text);
    constexpr std::string_view CurrencySign = "\u00a4";
    if (const size_t sign = plain.find(CurrencySign); sign != plain.npos) plain.erase(sign, CurrencySign.size());
    // Blanks between a currency sign and the number reach the edge once the sign is gone, hence
    // the second trim.
    text = Trim(plain);

    // For example, (1,234.50) loses its parentheses, then its comma, is read as 1234.5 and stored
    // as -1234.5.
    const bool isInParentheses = text.starts_with('(') && text.ends_with(')');
    const bool isNegative = isInParentheses || text.starts_with('-') || text.ends_with('-');
    if (isInParentheses) {
        text = text.substr(1, text.size() - 2);
    } else if (text.starts_with('-') || text.starts_with('+')) {
        text.remove_prefix(1);
    } else if (text.ends_with('-') || text.ends_with('+')) {
        text.remove_suffix(1);
    }

    std::string digits(Trim(text));
    // One sign or pair of parentheses is gone by now, so a second sign, as in (-5) or --5, fails
    // here, and so does an empty text.
    if (digits.find_first_of("0123456789.") != 0) return false;
    const auto wholeEnd = std::ranges::find_first_of(digits, std::string_view(".eE"));
    // Commas go wherever they stand before the point or exponent. One after it remains and makes
    // ParseWhole fail.
    digits.erase(std::remove(digits.begin(), wholeEnd, ','), wholeEnd);
    if (!ParseWhole(digits, real)) return false;
    if (isNegative) real = -real;
    return true;
}

bool ParseBool(std::string_view text, bool& flag) {
    flag = EqualsIgnoringCase(Trim(text), "true");
    return flag || EqualsIgnoringCase(Trim(text), "false");
}

/// A text of one character is that character; any other must be a character's code.
bool ParseChar(std::string_view text, char16_t& unit) {
    size_t end = 0;
    const char32_t first = text.empty() ? 0 : engine::DecodeUtf8(text, end);
    auto code = static_cast<std::uint16_t>(first);
    // A character beyond 16 bits changes in the cast, and the comparison with the decoded one
    // keeps it out. The text A gives 65 directly, and the text 65 gives the same code through
    // ParseInteger.
    const bool isOneUnit = end > 0 && end == text.size() && code == first;
    if (!isOneUnit && !ParseInteger(text, code)) return false;
    unit = code;
    return true;
}

bool ParseEnum(std::string_view text, engine::Value target) {
    std::int32_t number = 0;
    const engine::TypeInfo::Enumerator* named = target.type->FindEnumerator(text);
    // A name goes before a number, and a number need not belong to an enumerator.
    if (!named && !ParseInteger(text, number)) return false;
    target.type->enumeration->set(target.address, named ? named->number : number);
    return true;
}

template <class T>
bool Store(const std::optional<T>& parsed, engine::Value target) {
    if (parsed) At<T>(target) = *parsed;
    return parsed.has_value();
}

bool ParseScalar(std::string_view text, engine::Value target) {
    switch (target.type->kind) {
        case Kind::Bool: return ParseBool(text, At<bool>(target));
        case Kind::Char: return ParseChar(text, At<char16_t>(target));
        case Kind::Float: return ParseReal(text, At<float>(target));
        case Kind::Double: return ParseReal(text, At<double>(target));
        case Kind::String: At<std::string>(target) = text; return true;
        case Kind::DateTime: return Store(ParseDateTime(Trim(text)), target);
        case Kind::TimeSpan: return Store(ParseTimeSpan(Trim(text)), target);
        case Kind::Enum: return ParseEnum(text, target);
        default: return VisitInteger(target, [text](auto& integer) { return ParseInteger(text, integer); });
    }
}

}  // namespace

bool IsScalar(const engine::TypeInfo& type) {
    // Relies on the order in which Kind is declared. A new kind placed before Enum needs a case in
    // ParseScalar and ObjectValueToString, or VisitInteger takes it for an integer.
    return type.kind <= Kind::Enum;
}

bool IsValidKeyType(const engine::TypeInfo& type) {
    return type.kind <= Kind::String || type.kind == Kind::Enum;
}

// Folds the ASCII letters of the first text alone, so the word must be passed in lower case.
bool EqualsIgnoringCase(std::string_view text, std::string_view lowerCaseWord) {
    const auto toLower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return std::ranges::equal(text, lowerCaseWord, {}, toLower);
}

std::string ObjectValueToString(engine::Value value) {
    // Seven digits hide what widening a float to double brings in: 0.1f prints as 0.1, where 15
    // digits would give 0.100000001490116.
    constexpr int FloatDigits = 7;
    constexpr int DoubleDigits = 15;

    if (value) value = value.Unwrap();
    if (!value) return std::string(PropertyTree::NullText);
    if (!IsScalar(*value.type)) return value.type->FullName();
    switch (value.type->kind) {
        case Kind::Bool: return At<bool>(value) ? "true" : "false";
        case Kind::Char: return std::to_string(At<char16_t>(value));
        case Kind::Float: return FormatReal(At<float>(value), FloatDigits);
        case Kind::Double: return FormatReal(At<double>(value), DoubleDigits);
        case Kind::String: return At<std::string>(value);
        case Kind::DateTime: return FormatDateTime(At<engine::DateTime>(value));
        case Kind::TimeSpan: return FormatTimeSpan(At<engine::TimeSpan>(value));
        case Kind::Enum: return FormatEnum(value);
        default: return VisitInteger(value, [](auto integer) { return std::to_string(integer); });
    }
}

bool TryParseValueType(engine::Value target, std::string_view text, JsonObjectType kind) {
    const engine::TypeInfo& type = *target.type;
    // A scalar target is judged by its text; the kind plays no part.
    if (IsScalar(type)) {
        const bool isParsed = ParseScalar(text, target);
        if (!isParsed) Utility::ReflectionUtility::ResetToDefault(target);
        return isParsed;
    }
    if (kind == JsonObjectType::Null || kind == JsonObjectType::Object || kind == JsonObjectType::Array) {
        Utility::ReflectionUtility::ResetToDefault(target);
        return true;
    }

    // A target that can hold anything receives the text as a string; other wrappers have it
    // converted to their inner type.
    const engine::TypeInfo& heldType = type.kind == Kind::Any ? engine::TypeOf<std::string>() : type.Unwrapped();
    if (!IsScalar(heldType)) {
        throw std::invalid_argument(fmt::format("The text '{0}' cannot be stored as a {1}.", text, type.FullName()));
    }
    const engine::Boxed held = heldType.Create();
    const bool isParsed = TryParseValueType(held.View(), text);
    // Assigned after a failure too: the nested call has then reset the held value, so the target
    // does not keep its old content.
    target.Assign(held);
    return isParsed;
}

}  // namespace Halvenir::Serialization::Json
