/*
 * Converts between JSON objects, ordered lists of named values, and text. Reading stores each
 * member through `Set`, so a name that occurs twice keeps its first place and its last value.
 * Writing goes through `ToJson`, which takes the pairs as they stand and does not look for
 * repeated names. Strings are quoted on the way out, and other values share their formatting with
 * `ToText`.
 */
#include "sdk/plugins/parameters.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "core/json/json_text.h"
#include "engine/content/content_node.h"

namespace plugins {

namespace {

using Halvenir::Serialization::Json::AppendQuoted;

/// Up to here a double holds every whole number.
constexpr double LargestExactInteger = 0x1p53;

Parameter ReadParameter(const engine::ContentNode& node) {
    if (node.IsText()) return node.Text();
    if (node.IsBool()) return node.Bool();
    if (!node.IsNumber()) return {};
    const double number = node.Number();
    // 3.0 becomes the integer 3, while 2.5 stays a double. 1e300 is whole but beyond the limit, so
    // it stays a double too, which keeps the cast below within the range of 64 bits.
    const bool isWhole = number == std::trunc(number) && std::abs(number) <= LargestExactInteger;
    return isWhole ? Parameter(static_cast<std::int64_t>(number)) : Parameter(number);
}

void AppendJson(std::string& json, const Parameter& parameter) {
    if (const auto* text = std::get_if<std::string>(&parameter)) return AppendQuoted(json, *text);
    const std::string text = ToText(parameter);
    // No value, NaN and infinity all come back as an empty text, and JSON has no number for them.
    // An empty string took the branch above and stays a quoted string.
    json += text.empty() ? "null" : text;
}

}  // namespace

const Parameter* Find(const Parameters& parameters, std::string_view name) {
    const auto found = std::ranges::find(parameters, name, &Parameters::value_type::first);
    // The pointer leads into the list, so it holds until the list is changed.
    return found == parameters.end() || std::holds_alternative<std::monostate>(found->second) ? nullptr
                                                                                              : &found->second;
}

void Set(Parameters& parameters, std::string_view name, Parameter value) {
    const auto found = std::ranges::find(parameters, name, &Parameters::value_type::first);
    if (found == parameters.end()) {
        parameters.emplace_back(name, std::move(value));
    } else {
        found->second = std::move(value);
    }
}

std::string ToText(const Parameter& parameter) {
    return std::visit(
        []<class T>(const T& value) -> std::string {
            if constexpr (std::same_as<T, std::monostate>) {
                return {};
            } else if constexpr (std::floating_point<T>) {
                // A float is formatted as a float, so 0.1f gives "0.1" and not the longer digits
                // of its double.
                return std::isfinite(value) ? fmt::format("{}", value) : "";
            } else {
                return fmt::format("{}", value);
            }
        },
        parameter);
}

std::string ToJson(const Parameters& parameters) {
    std::string json = "{";
    for (const auto& [name, value] : parameters) {
        if (json.size() > 1) json += ',';
        AppendQuoted(json, name);
        json += ':';
        AppendJson(json, value);
    }
    return json + '}';
}

Parameters ReadParameters(const engine::ContentNode& record) {
    Parameters parameters;
    for (const engine::ContentNode& member : record.Members()) Set(parameters, member.Key(), ReadParameter(member));
    return parameters;
}

}  // namespace plugins
