/*
 * Turns property trees into JSON text and supplies the shared escaping. AppendTree walks a tree
 * recursively into one output string and quotes a property's text unless IsWrittenBare finds that
 * it can stand as a literal. Indentation is a separate pass over the finished compact text, so
 * PrettyPrintJson needs no tree.
 */
#include <algorithm>
#include <iterator>

#include <fmt/format.h>

#include "core/json/json_property.h"
#include "core/json/json_text.h"
#include "core/properties/property_tree.h"
#include "engine/platform/utf8.h"

namespace Halvenir::Serialization::Json {
namespace {

/// Control characters, and the invisible ones that editors and browsers tend to drop.
bool NeedsUnicodeEscape(char32_t c) {
    // The ranges end at 0xFFFF, so four hex digits are enough and no surrogate pair is needed.
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0xAD || (c >= 0x600 && c <= 0x604) || c == 0x70F ||
           c == 0x17B4 || c == 0x17B5 || (c >= 0x200C && c <= 0x200F) || (c >= 0x2028 && c <= 0x202F) ||
           (c >= 0x2060 && c <= 0x206F) || c == 0xFEFF || (c >= 0xFFF0 && c <= 0xFFFF);
}

void AppendEscaped(std::string& output, std::string_view text) {
    for (size_t position = 0; position < text.size();) {
        // DecodeUtf8 moves the position past the character, so the bytes from here to there are
        // the character as it was read, ready to be copied unchanged.
        const size_t start = position;
        switch (const char32_t c = engine::DecodeUtf8(text, position)) {
            case '"': output += "\\\""; break;
            case '\\': output += "\\\\"; break;
            case '\b': output += "\\b"; break;
            case '\t': output += "\\t"; break;
            case '\n': output += "\\n"; break;
            case '\f': output += "\\f"; break;
            case '\r': output += "\\r"; break;
            default:
                if (NeedsUnicodeEscape(c)) {
                    fmt::format_to(std::back_inserter(output), "\\u{0:04x}", static_cast<unsigned>(c));
                } else {
                    output.append(text, start, position - start);
                }
        }
    }
}

/// A merge changes a property's text but not its kind, so the kind alone does not say that the text may stand bare.
bool IsWrittenBare(const StringProperty& property) {
    // Kind and text must both allow it: a number whose text has become abc is quoted, and so is a
    // string whose text is 12.
    if (JsonProperty::KindOf(property) == JsonObjectType::String) return false;
    const std::string& text = property.Value();
    return text == "true" || text == "false" || text == PropertyTree::NullText || IsValidJsonNumber(text);
}

void AppendTree(std::string& output, const PropertyTree& tree, int depth) {
    if (depth > MaxDepth) throw std::invalid_argument("The tree contains itself, or is nested too deeply.");
    const bool isArray = tree.HasSequentialLayout();
    output += isArray ? '[' : '{';
    const size_t start = output.size();
    const auto beginMember = [&](const std::string& key) {
        // Growth since the opening bracket means that a member came before. Both loops share this
        // test, which also puts the comma between the last property and the first subtree.
        if (output.size() > start) output += ',';
        if (isArray) return;
        AppendQuoted(output, key);
        output += ':';
    };

    for (const auto& [key, property] : tree.Properties()) {
        beginMember(key);
        if (IsWrittenBare(*property)) {
            output += property->Value();
        } else {
            AppendQuoted(output, property->Value());
        }
    }
    for (const auto& [key, subtree] : tree.PropertyTrees()) {
        beginMember(key);
        AppendTree(output, *subtree, depth + 1);
    }
    output += isArray ? ']' : '}';
}

}  // namespace

void JsonProperty::Describe(engine::Type<JsonProperty>& type) {
    type.Base<StringProperty>();
    type.Field("objectType", &JsonProperty::objectType);
}

JsonObjectType JsonProperty::KindOf(const StringProperty& property) {
    // A property that is no JsonProperty carries no kind and counts as a string, so it gets
    // quoted.
    const auto* json = dynamic_cast<const JsonProperty*>(&property);
    return json ? json->objectType : JsonObjectType::String;
}

std::string Escape(std::string_view text) {
    std::string output;
    AppendEscaped(output, text);
    return output;
}

void AppendQuoted(std::string& output, std::string_view text) {
    output += '"';
    AppendEscaped(output, text);
    output += '"';
}

std::string GetJsonFromPropertyTree(const PropertyTree& tree, bool prettyPrint) {
    std::string output;
    AppendTree(output, tree, 1);
    return prettyPrint ? PrettyPrintJson(output) : output;
}

std::string PrettyPrintJson(std::string_view text) {
    std::string output;
    size_t depth = 0;
    const auto breakLine = [&] { output.append(1, '\n').append(depth, '\t'); };

    bool isInString = false;
    bool isEscaped = false;
    for (const char c : text) {
        // Uses the flag left by the previous character, so the flag must be renewed after this
        // test. Of two backslashes before a quote, the second clears the flag, and the quote then
        // ends the string.
        if (c == '"' && !isEscaped) isInString = !isInString;
        isEscaped = c == '\\' && !isEscaped;

        if (!isInString && (c == '}' || c == ']')) {
            // The level drops before the line break, so the bracket lines up with the line that
            // opened it. The check keeps the unsigned depth from wrapping when the text has too
            // many closing brackets.
            if (depth > 0) --depth;
            breakLine();
        }
        output += c;
        if (isInString) continue;
        if (c == '{' || c == '[') ++depth;
        // Thus {"a":1} becomes an opening brace, a line with a tab and "a": 1, and a closing brace
        // on its own line.
        if (c == '{' || c == '[' || c == ',') breakLine();
        if (c == ':') output += ' ';
    }
    return output;
}

}  // namespace Halvenir::Serialization::Json
