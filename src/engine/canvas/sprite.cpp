#include "engine/canvas/sprite.h"

#include <algorithm>

#include "engine/content/content_node.h"
#include "engine/platform/paths.h"
#include "engine/render/texture.h"

namespace engine {
namespace {

/// The attribute holds the numbers of `Margins`, separated by blanks.
Margins ReadBorder(std::string_view svg, const std::string& file) {
    constexpr std::string_view Attribute = "data-border=\"";
    const std::size_t start = svg.find(Attribute);
    if (start == std::string_view::npos) return {};
    svg.remove_prefix(start + Attribute.size());
    std::string numbers(svg.substr(0, svg.find('"')));
    std::ranges::replace(numbers, ' ', ',');
    return ContentNode::Parse("[" + numbers + "]", file).As<Margins>();
}

}  // namespace

void Sprite::Describe(Type<Sprite>& type) {
    type.Attribute(AssetFormat{{".svg", ".png", ".jpg"}, &Sprite::Read});
    type.Field("texture", &Sprite::texture);
}

void Sprite::Read(Asset& asset, const std::string& file) {
    auto& sprite = static_cast<Sprite&>(asset);
    std::string bytes = Paths::ReadContent(file).value_or("");
    std::optional<Bitmap> bitmap = Bitmap::Decode(bytes);
    if (!bitmap) throw ContentError(file + ": this is no image that can be read");
    if (file.ends_with(".svg")) {
        sprite.svgSize = Vec2(bitmap->width, bitmap->height);
        sprite.border = ReadBorder(bytes, file);
        sprite.svg = std::move(bytes);
    } else {
        sprite.texture = std::make_shared<Texture>(std::move(*bitmap), TextureFilter::Mipmapped);
    }
}

Vec2 Sprite::Size() const {
    return texture ? Vec2(texture->Width(), texture->Height()) : glm::max(svgSize, 1.0f);
}

Bitmap Sprite::Rasterize(float scale) const {
    return Bitmap::Decode(svg, scale).value_or(Bitmap(1, 1));
}

}  // namespace engine
