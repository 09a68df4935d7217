#include "engine/canvas/sprite.h"

#include <algorithm>
#include <charconv>

#include <fmt/core.h>

#include "engine/content/content_node.h"
#include "engine/platform/paths.h"
#include "engine/render/texture.h"

namespace engine {
namespace {

/// The packaged sprites are a few kilobytes. Drawing time grows with the number of segments, and this keeps it to a
/// moment even at the largest size that a sprite is drawn at.
constexpr std::size_t LargestSvg = 256 * 1024;

/// The value of an attribute of the `svg` element; empty when it has none.
std::string AttributeOf(std::string_view svg, std::string_view name) {
    svg.remove_prefix(std::min(svg.find("<svg"), svg.size()));
    svg = svg.substr(0, svg.find('>'));
    const std::string opening = fmt::format(" {}=\"", name);
    const std::size_t start = svg.find(opening);
    if (start == std::string_view::npos) return {};
    svg.remove_prefix(start + opening.size());
    return std::string(svg.substr(0, svg.find('"')));
}

/// The attribute holds the numbers of `Margins`, separated by blanks.
Margins ReadBorder(std::string_view svg, const std::string& file) {
    std::string numbers = AttributeOf(svg, "data-border");
    if (numbers.empty()) return {};
    std::ranges::replace(numbers, ' ', ',');
    return ContentNode::Parse("[" + numbers + "]", file).As<Margins>();
}

/// None unless both sides are given as plain whole numbers.
std::optional<Vec2> ReadStatedSize(std::string_view svg) {
    Int2 size;
    for (const auto& [name, side] : {std::pair("width", &size.x), std::pair("height", &size.y)}) {
        const std::string text = AttributeOf(svg, name);
        if (*std::from_chars(text.data(), text.data() + text.size(), *side).ptr != '\0' || *side < 1) return {};
    }
    return Vec2(size);
}

Bitmap Decode(std::string_view bytes, const std::string& file) {
    std::optional<Bitmap> bitmap = Bitmap::Decode(bytes);
    if (!bitmap) throw ContentError(file + ": this is no image that can be read");
    return std::move(*bitmap);
}

}  // namespace

void Sprite::Describe(Type<Sprite>& type) {
    type.Attribute(AssetFormat{{".svg", ".png", ".jpg"}, &Sprite::Read});
    type.Field("texture", &Sprite::texture);
}

void Sprite::Read(Asset& asset, const std::string& file) {
    auto& sprite = static_cast<Sprite&>(asset);
    std::string bytes = Paths::ReadContent(file).value_or("");
    if (!file.ends_with(".svg")) {
        sprite.texture = std::make_shared<Texture>(Decode(bytes, file), TextureFilter::Mipmapped);
        return;
    }
    if (bytes.size() > LargestSvg) {
        throw ContentError(
            fmt::format("{}: a sprite of {} bytes is larger than the {} allowed", file, bytes.size(), LargestSvg));
    }
    // Drawing every sprite just to learn its size would be a fifth of the game's start.
    if (const std::optional<Vec2> stated = ReadStatedSize(bytes)) {
        sprite.svgSize = *stated;
    } else {
        const Bitmap bitmap = Decode(bytes, file);
        sprite.svgSize = Vec2(bitmap.width, bitmap.height);
    }
    sprite.border = ReadBorder(bytes, file);
    sprite.svg = std::move(bytes);
}

Vec2 Sprite::Size() const {
    return texture ? Vec2(texture->Width(), texture->Height()) : glm::max(svgSize, 1.0f);
}

Bitmap Sprite::Rasterize(float scale) const {
    return Bitmap::Decode(svg, scale).value_or(Bitmap(1, 1));
}

}  // namespace engine
