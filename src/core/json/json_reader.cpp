/*
 * Parses JSON into a PropertyTree by recursive descent, with one ReadLevel call for each object or
 * array. A bare value grows in the level's token over several turns of the loop, while a quoted
 * string is read in one go; a comma or closing bracket then makes the token a property. All levels
 * share `position`, so a nested call leaves it just after its bracket and the parent goes on from
 * there. Text that stops early is no error: the tree holds what was complete by then.
 */
#include <algorithm>
#include <charconv>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "core/json/json_property.h"
#include "core/json/json_text.h"
#include "core/log.h"
#include "core/properties/property_tree.h"
#include "engine/platform/utf8.h"

namespace Halvenir::Serialization::Json {
namespace {

constexpr size_t Unset = std::string_view::npos;
constexpr size_t ExcerptLead = 10;
constexpr size_t ExcerptLength = 30;
constexpr size_t UnitDigits = 4;

// Wider than the four blanks of the JSON standard: Unicode spaces such as the no-break space count
// too.
bool IsWhiteSpace(char32_t c) {
    return c == ' ' || (c >= '\t' && c <= '\r') || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

bool IsHighSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(char32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Judges by the text alone: `-1.5e3` is a number, while `01` or `abc` is logged and kept as a
// string, so that reading can go on.
JsonObjectType KindOfBareValue(const std::string& value) {
    if (IsValidJsonNumber(value)) return JsonObjectType::Number;
    if (value == "true" || value == "false") return JsonObjectType::Boolean;
    if (value == PropertyTree::NullText) return JsonObjectType::Null;
    Log::ErrorFormat(
        "The value {0} is not a proper unescaped value in JSON. This will throw exceptions in future updates", value);
    return JsonObjectType::String;
}

/// A key or value being read. It is cut from the text in one piece unless it holds an escape.
struct Token {
    size_t start = Unset;
    size_t end = Unset;
    bool isQuoted = false;
    // Once this exists it holds the whole content, and Take uses it instead of the offsets.
    std::optional<std::string> unescaped;

    bool HasStarted() const { return start != Unset; }
    bool IsOpen() const { return HasStarted() && end == Unset; }
};

/// One object or array being read.
struct Level {
    // Must stay the first member, because the initializers of `key` and `isReadingValue` read it.
    // An array begins with key "0" and awaits a value at once; an object awaits a key.
    bool isArray = false;
    std::shared_ptr<PropertyTree> tree = std::make_shared<PropertyTree>();
    std::string key = isArray ? "0" : "";
    size_t index = 0;
    bool isReadingValue = isArray;
    bool isAtStart = true;
    Token token = {};
};

class Reader {
public:
    explicit Reader(std::string_view text) : text(text) {}

    /// Reads up to and including the closing bracket, of either kind, or to the end of the text.
    std::shared_ptr<PropertyTree> ReadLevel(bool isArray, int depth) {
        // Each level of nesting uses stack space, so the depth is bounded before going further
        // down.
        if (depth > MaxDepth) Fail("The nesting is too deep.");
        Level level{isArray};
        for (; SkipWhiteSpace(level.token); level.isAtStart = false) {
            const char c = text[position];
            // `isAtStart` tells `[]`, which is simply empty, from `[1,]`, where a value is due
            // after the comma and CompleteValue fails for want of one. After a nested object or
            // array, EndMember has cleared `isReadingValue`, so nothing is left to complete.
            if ((c == ',' || c == '}' || c == ']') && level.isReadingValue && !level.isAtStart) CompleteValue(level);

            switch (c) {
                case '"': ReadQuoted(level); break;
                case ',': ReadComma(level); break;
                case ':': ReadColon(level); break;
                case '{':
                case '[': {
                    ++position;
                    std::shared_ptr<PropertyTree> nested = ReadLevel(c == '[', depth + 1);
                    // A level without a key stands for its parent, which is how the outermost one is found.
                    if (level.key.empty()) return nested;
                    level.tree->AddPropertyTree(EndMember(level), std::move(nested));
                    break;
                }
                // The closing bracket sets the layout by which an array is later told from an
                // object.
                case ']': level.tree->SetSequentialLayout(true); [[fallthrough]];
                case '}': ++position; return std::move(level.tree);
                case '\\': ReadEscape(level.token); break;
                default: ReadBare(level); break;
            }
        }
        // A value that no comma or bracket has ended is not stored: `{"a": 1, "b": 2` gives a tree
        // with `a` alone. The levels above keep this partial one and end in the same way.
        endsEarly = true;
        return std::move(level.tree);
    }

    bool EndsEarly() const { return endsEarly; }

private:
    /// White space ends a bare value. False at the end of the text.
    bool SkipWhiteSpace(Token& token) {
        while (position < text.size()) {
            const auto byte = static_cast<unsigned char>(text[position]);
            size_t next = position + 1;
            char32_t c = byte;
            if (byte >= 0x80) c = engine::DecodeUtf8(text, next = position);
            if (!IsWhiteSpace(c)) return true;
            // In `12 ,` the end is set at the blank, so that Take cuts out `12` without it.
            if (token.IsOpen()) token.end = position;
            position = next;
        }
        return false;
    }

    void ReadComma(Level& level) {
        ++position;
        if (!level.isArray) return;
        // After `[5,` the next key is "1". An object returns above, since its next key comes from
        // the text.
        level.key = std::to_string(++level.index);
        level.isReadingValue = true;
    }

    void ReadColon(Level& level) {
        // An empty key counts as none, so `"":` fails here as well.
        if (level.key.empty()) Fail("Read a ':' character, but there is no key before it.");
        ++position;
        level.isReadingValue = true;
    }

    void ReadBare(Level& level) {
        if (!level.isReadingValue) {
            Fail(
                fmt::format("Read a '{0}' character, but because currently not parsing neither key, nor value, this "
                            "is not allowed.",
                            CharacterAt(position)));
        }
        Token& token = level.token;
        if (!token.HasStarted()) token.start = position;
        if (token.unescaped) token.unescaped->push_back(text[position]);
        ++position;
    }

    void ReadQuoted(Level& level) {
        Token& token = level.token;
        if (token.HasStarted()) {
            Fail("Read a '\"' character, but currently parsing unenquoted value, this is not allowed!");
        }
        token.start = ++position;
        token.isQuoted = true;
        while (true) {
            const size_t runStart = position;
            while (position < text.size() && text[position] != '"' && text[position] != '\\') ++position;
            // The text ran out inside the string. The token stays open and unstored, and ReadLevel
            // then reports the early end.
            if (position == text.size()) return;
            if (token.unescaped) token.unescaped->append(text, runStart, position - runStart);
            if (text[position] == '"') break;
            ReadEscape(token);
        }
        token.end = position++;
        // A string before the colon is the key and is taken at once, which frees the token for the
        // value. One after it waits for CompleteValue.
        if (!level.isReadingValue) level.key = Take(token);
    }

    void ReadEscape(Token& token) {
        if (!token.IsOpen()) Fail("Read a '\\' character outside a key or value.");
        // The first escape copies everything read so far, because from here on the content differs
        // from the text. Later runs are appended to that copy.
        if (!token.unescaped) token.unescaped.emplace(text.substr(token.start, position - token.start));
        if (++position == text.size()) return;

        // The two strings pair by index: `b` and the backspace are both at 3.
        constexpr std::string_view Letters = "\"\\/bfnrt";
        constexpr std::string_view Meanings = "\"\\/\b\f\n\r\t";
        const size_t letter = position++;
        if (const size_t found = Letters.find(text[letter]); found != Unset) {
            token.unescaped->push_back(Meanings[found]);
        } else if (text[letter] == 'u') {
            engine::AppendUtf8(*token.unescaped, ReadEscapedCharacter());
        } else {
            size_t next = letter;
            throw InvalidJsonFormatException(
                fmt::format("The incoming character '{0}' ({1}) is not a valid escaped character!", CharacterAt(letter),
                            static_cast<unsigned>(engine::DecodeUtf8(text, next))),
                letter);
        }
    }

    /// Reads what follows a "\u", and the second half too if that is the first half of a surrogate pair.
    char32_t ReadEscapedCharacter() {
        const char32_t unit = ReadUnit();
        if (IsHighSurrogate(unit) && text.substr(position).starts_with("\\u")) {
            const size_t secondEscape = position;
            position += 2;
            const char32_t low = ReadUnit();
            // For the halves D83D and DE00 this is 0x10000 + 0xF400 + 0x200 = 0x1F600.
            if (IsLowSurrogate(low)) return 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
            // The second escape is no low half, so it is left to be read again as a character of
            // its own, and the lone first half becomes the replacement character.
            position = secondEscape;
        }
        return IsHighSurrogate(unit) || IsLowSurrogate(unit) ? engine::ReplacementCharacter : unit;
    }

    char32_t ReadUnit() {
        // Blanks around the digits are accepted but count towards the four places, so ` 41 ` reads
        // as 0x41. Fewer than four bytes before the end of the text throw.
        const std::string_view field = text.substr(position, UnitDigits);
        std::string_view digits = field;
        while (digits.starts_with(' ')) digits.remove_prefix(1);
        while (digits.ends_with(' ')) digits.remove_suffix(1);

        unsigned unit = 0;
        const auto [end, error] = std::from_chars(digits.begin(), digits.end(), unit, 16);
        if (field.size() < UnitDigits || error != std::errc() || end != digits.end()) {
            throw InvalidJsonFormatException(
                fmt::format("The incoming unicode sequence '0x{0}' can not be parsed to an integer!", field), position);
        }
        position += UnitDigits;
        return unit;
    }

    void CompleteValue(Level& level) {
        if (!level.token.HasStarted()) Fail("A member has no value.");
        // Must be read before Take, which resets the token. A quoted `"12"` stays a string
        // whatever it looks like.
        const bool isQuoted = level.token.isQuoted;
        std::string value = Take(level.token);
        const JsonObjectType kind = isQuoted ? JsonObjectType::String : KindOfBareValue(value);
        level.tree->AddProperty(EndMember(level), std::make_shared<JsonProperty>(std::move(value), kind));
    }

    /// Readies the level for its next member, and gives the key of the one just read.
    static std::string EndMember(Level& level) {
        level.isReadingValue = false;
        level.token = {};
        return std::exchange(level.key, {});
    }

    std::string Take(Token& token) const {
        Token taken = std::exchange(token, {});
        if (taken.unescaped) return std::move(*taken.unescaped);
        // An unset end is the largest size_t, so a bare value that runs right up to its comma, as
        // in `12,`, ends at the current position.
        return std::string(text.substr(taken.start, std::min(taken.end, position) - taken.start));
    }

    std::string_view CharacterAt(size_t start) const {
        size_t end = start;
        engine::DecodeUtf8(text, end);
        return text.substr(start, end - start);
    }

    /// The message counts characters, not bytes.
    [[noreturn]] void Fail(std::string_view reason) const {
        size_t column = 0;
        for (size_t next = 0; next < position; ++column) engine::DecodeUtf8(text, next);

        const auto skip = [this](size_t from, size_t characters) {
            for (; characters > 0 && from < text.size(); --characters) engine::DecodeUtf8(text, from);
            return from;
        };
        // At column 25 the excerpt starts with character 15; at column 4 it starts with the first.
        // The exception itself carries the byte position.
        const size_t start = skip(0, column - std::min(column, ExcerptLead));
        const std::string_view excerpt = text.substr(start, skip(start, ExcerptLength) - start);
        throw InvalidJsonFormatException(fmt::format("JSON error at '{0}' '{1}': {2}", column, excerpt, reason),
                                         position);
    }

    std::string_view text;
    size_t position = 0;
    bool endsEarly = false;
};

}  // namespace

std::shared_ptr<PropertyTree> GetPropertyTreeFromJson(std::string_view text) {
    // The outermost level stands for the text around the value. In `{"a": 1} x` it returns at the
    // closing brace, and the `x` is not read.
    return Reader(text).ReadLevel(false, 0);
}

std::shared_ptr<PropertyTree> GetPropertyTreeFromJson(std::string_view text, bool& endsEarly) {
    Reader reader(text);
    std::shared_ptr<PropertyTree> tree = reader.ReadLevel(false, 0);
    endsEarly = reader.EndsEarly();
    return tree;
}

bool IsValidJsonNumber(std::string_view text) {
    const auto skipOneOf = [&text](std::string_view characters) {
        const bool found = !text.empty() && std::ranges::find(characters, text.front()) != characters.end();
        if (found) text.remove_prefix(1);
        return found;
    };
    const auto skipDigits = [&text] {
        const size_t length = text.size();
        while (!text.empty() && text.front() >= '0' && text.front() <= '9') text.remove_prefix(1);
        return text.size() < length;
    };

    // Strips the number from the front, part by part, and accepts it if nothing remains. A leading
    // zero must stand alone: `012` leaves `12` and is refused.
    skipOneOf("-");
    if (!skipOneOf("0") && !skipDigits()) return false;
    if (skipOneOf(".") && !skipDigits()) return false;
    if (skipOneOf("eE")) {
        skipOneOf("+-");
        if (!skipDigits()) return false;
    }
    return text.empty();
}

}  // namespace Halvenir::Serialization::Json
