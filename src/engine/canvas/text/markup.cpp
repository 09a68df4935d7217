#include "engine/canvas/text/markup.h"

#include <algorithm>
#include <charconv>

#include "engine/platform/utf8.h"

namespace engine {
namespace {

constexpr char32_t ObjectReplacement = 0xFFFC;

std::optional<int> ParseCount(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
    return value;
}

template <typename T>
bool Open(std::vector<T>& stack, const std::optional<typename std::vector<T>::value_type>& value) {
    if (value) stack.push_back(*value);
    return value.has_value();
}

/// The first entry is the text's own look, which no tag closes.
template <typename T>
bool Close(std::vector<T>& stack) {
    if (stack.size() > 1) stack.pop_back();
    return true;
}

class MarkupReader {
public:
    MarkupReader(int size, FontStyle style) : sizes{size}, styles{style} {}

    void AddText(std::string_view text) {
        for (const char32_t code : DecodeUtf8(text)) Add(code);
    }

    /// Takes what stands between the angle brackets, and says whether that was a tag.
    bool AddTag(std::string_view tag) {
        const std::size_t equals = tag.find('=');
        const std::string_view name = tag.substr(0, equals);
        std::string_view value = equals == std::string_view::npos ? "" : tag.substr(equals + 1);
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);

        if (tag == "b") return Open(styles, FontStyle::Bold);
        if (tag == "/b") return Close(styles);
        if (name == "size") return Open(sizes, ParseCount(value));
        if (tag == "/size") return Close(sizes);
        if (tag == "/color") return Close(colors);
        if (const auto color = name == "color" ? Color::Parse(value) : std::nullopt) {
            colors.push_back(color);
            return true;
        }
        const std::optional<int> sprite = name == "sprite" ? ParseCount(value) : std::nullopt;
        if (sprite) Add(ObjectReplacement, sprite);
        return sprite.has_value();
    }

    std::vector<StyledCharacter> Finish() { return std::move(characters); }

private:
    void Add(char32_t code, std::optional<int> sprite = std::nullopt) {
        const int size = std::clamp(sizes.back(), 1, LargestFontSize);
        characters.push_back({code, size, styles.back(), colors.back(), sprite});
    }

    std::vector<int> sizes;
    std::vector<FontStyle> styles;
    std::vector<std::optional<Color>> colors{std::nullopt};
    std::vector<StyledCharacter> characters;
};

}  // namespace

std::vector<StyledCharacter> ParseMarkup(std::string_view text, int size, FontStyle style) {
    MarkupReader reader(size, style);
    while (!text.empty()) {
        const std::size_t end = text.front() == '<' ? text.find('>') : std::string_view::npos;
        if (end != std::string_view::npos && reader.AddTag(text.substr(1, end - 1))) {
            text.remove_prefix(end + 1);
        } else {
            const std::string_view plain = text.substr(0, text.find('<', 1));
            reader.AddText(plain);
            text.remove_prefix(plain.size());
        }
    }
    return reader.Finish();
}

std::vector<StyledCharacter> ParsePlainText(std::string_view text, int size, FontStyle style) {
    MarkupReader reader(size, style);
    reader.AddText(text);
    return reader.Finish();
}

}  // namespace engine
