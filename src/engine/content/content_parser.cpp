/*
 * Turns JSON text into a tree of ContentNode values that carry the file and line they came from.
 * The library pulls characters through a cursor that updates the parser's line, then reports
 * events; an event for a value adds a node below the innermost open container and stamps it with
 * that line. The stack in open follows the nesting, and a key event leaves its name for the value
 * that comes next. Faults found by the library or the handlers end the run with a ContentError, so
 * no half-built tree gets out.
 */
#include <algorithm>
#include <optional>

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include "engine/content/content_node.h"

namespace engine {

namespace {

// The 201st bracket inside one another fails, before its node is added.
constexpr std::size_t DeepestNesting = 200;

/// Walks a text for the JSON library and keeps the line of the last visible character that it handed over.
struct LineCountingCursor {
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    const char& operator*() const { return *position; }
    LineCountingCursor& operator++() {
        if (*position == '\n') ++line;
        // The library must read one character past a number to see where it ends. In "5" followed
        // by a line break, that character is whitespace and leaves tokenLine on the line of the 5.
        // The cast keeps UTF-8 bytes above 127 from counting as negative, and so as invisible,
        // where char is signed.
        if (static_cast<unsigned char>(*position) > ' ') *tokenLine = line;
        ++position;
        return *this;
    }
    bool operator==(const LineCountingCursor& other) const { return position == other.position; }

    const char* position;
    // Points to the parser's own line, so the handlers see the progress of whichever copy of the
    // cursor the library advances.
    int* tokenLine;
    int line = 1;
};

/// The library tells a missing comma as the next member or item standing where the closing bracket should. Gives what
/// stands there; the library's last token is only that for a literal.
std::optional<std::string> AfterMissingComma(std::string_view message, const std::string& lastToken) {
    // In {"a": 1 "b": 2} the parser wants '}' after the 1 and meets a string, so the last token is
    // the key "b".
    if (message.ends_with("while parsing object - unexpected string literal; expected '}'")) return lastToken;
    constexpr std::string_view Array = "while parsing array - unexpected ";
    const std::size_t start = message.find(Array);
    if (start == std::string_view::npos || !message.ends_with("; expected ']'")) return std::nullopt;
    const std::string_view found = message.substr(start + Array.size());
    if (found.starts_with("'['") || found.starts_with("'{'")) return std::string(found.substr(1, 1));
    constexpr std::string_view Literals[] = {"string", "number", "true", "false", "null"};
    const bool isLiteral = std::ranges::any_of(Literals, [found](std::string_view kind) {
        return found.starts_with(kind) && found.substr(kind.size()).starts_with(" literal;");
    });
    return isLiteral ? std::optional(lastToken) : std::nullopt;
}

}  // namespace

/// Builds content nodes from the JSON library's events.
class ContentParser final : public nlohmann::json_sax<nlohmann::json> {
public:
    explicit ContentParser(std::string fileName) : file(std::make_shared<std::string>(std::move(fileName))) {}

    ContentNode Parse(std::string_view text) {
        const LineCountingCursor first{text.data(), &line};
        const LineCountingCursor last{text.data() + text.size(), &line};
        // The two flags demand that nothing follows the first value and let comments be skipped.
        // The result can be ignored because faults are thrown.
        nlohmann::json::sax_parse(first, last, this, nlohmann::json::input_format_t::json, true, true);
        return std::move(root);
    }

    bool null() override { return AddNumber(Shape::Null, 0); }
    bool boolean(bool value) override { return AddNumber(Shape::Bool, value); }
    bool number_integer(number_integer_t value) override {
        return AddNumber(Shape::Number, static_cast<double>(value));
    }
    bool number_unsigned(number_unsigned_t value) override {
        return AddNumber(Shape::Number, static_cast<double>(value));
    }
    bool number_float(number_float_t value, const string_t&) override { return AddNumber(Shape::Number, value); }
    bool binary(binary_t&) override { return false; }
    bool start_object(std::size_t) override { return Open(Shape::Record); }
    bool start_array(std::size_t) override { return Open(Shape::List); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }

    bool string(string_t& value) override {
        if (value.size() > ContentNode::LongestText) {
            Fail(fmt::format("a text of {} characters is longer than the {} allowed", value.size(),
                             ContentNode::LongestText));
        }
        Add(Shape::Text).text = std::make_shared<const std::string>(std::move(value));
        return true;
    }

    bool key(string_t& value) override {
        if (open.back()->Find(value)) Fail(fmt::format("\"{}\" is given twice", value));
        nextKey = value;
        // Kept apart because line moves on when the value stands on a later line than its key.
        nextKeyLine = line;
        return true;
    }

    bool parse_error(std::size_t, const std::string& lastToken, const nlohmann::json::exception& error) override {
        const std::string_view message = error.what();
        if (const auto next = AfterMissingComma(message, lastToken))
            Fail(fmt::format("a comma is missing before {}", *next));
        // Drops the bracketed error id that the library puts before the first space. Without a
        // space, npos + 1 wraps to 0 and the whole message stays.
        Fail(message.substr(message.find(' ') + 1));
    }

private:
    using Shape = ContentNode::Shape;

    ContentNode& Add(Shape shape) {
        ContentNode& node = open.empty() ? root : open.back()->children.emplace_back();
        node.shape = shape;
        // Taking the key also clears it, so the items of a list under "a" do not inherit that
        // name.
        node.key = std::exchange(nextKey, {});
        node.file = file;
        node.line = line;
        node.keyFile = file;
        node.keyLine = open.empty() || open.back()->IsList() ? line : nextKeyLine;
        return node;
    }

    bool AddNumber(Shape shape, double value) {
        Add(shape).number = value;
        return true;
    }

    bool Open(Shape shape) {
        if (open.size() == DeepestNesting) Fail("nested too deeply");
        open.push_back(&Add(shape));
        return true;
    }

    bool Close() {
        open.pop_back();
        return true;
    }

    [[noreturn]] void Fail(std::string_view problem) const {
        throw ContentError(fmt::format("{}:{}: {}", *file, line, problem));
    }

    std::shared_ptr<const std::string> file;
    ContentNode root;
    // The open containers, outermost first. Only the children of the last one grow, and none of
    // those is open at that moment, so growth moves no node that is pointed to here.
    std::vector<ContentNode*> open;
    std::string nextKey;
    int nextKeyLine = 1;
    int line = 1;
};

ContentNode ContentNode::Parse(std::string_view text, std::string file) {
    return ContentParser(std::move(file)).Parse(text);
}

}  // namespace engine
