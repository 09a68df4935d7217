#pragma once

#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

#include "engine/canvas/text/font.h"
#include "engine/math/geometry.h"

namespace engine {

class Sprite;
class Texture;
struct Bitmap;

/// A part of a texture. `uv.min` belongs to a quad's bottom left corner, and `uv.max` to its top right.
struct TextureRegion {
    const Texture* texture = nullptr;
    Rect uv{{0, 1}, {1, 0}};

    /// The part between two shares of its width and height.
    TextureRegion Part(const Rect& shares) const {
        return {texture, {uv.min + uv.Size() * shares.min, uv.min + uv.Size() * shares.max}};
    }
};

/// Packs glyphs and sprites into one texture as they are first drawn, so that a screen takes few draw calls.
/// Sizes are rounded to a few steps, which bounds its growth; when the texture is full, another is begun. The pages
/// keep no copy of their pixels in memory.
class Atlas {
public:
    struct Glyph {
        /// It has no texture when there is nothing to draw.
        TextureRegion region;
        /// From the pen, for a font size of 1.
        Rect area;
    };

    Atlas();
    ~Atlas();

    /// Opaque white.
    const TextureRegion& Plain();
    /// The sprite with about that many pixels for each unit of its native size.
    TextureRegion Find(const std::shared_ptr<Sprite>& sprite, float pixelsPerUnit);
    /// The character with about that many pixels for the font's size, grown by a share of that size.
    const Glyph& Find(const std::shared_ptr<Font>& font, char32_t character, FontStyle style, float pixels,
                      float growth);

private:
    /// The lowest free row of a page over a span of its columns. Each picture goes where it reaches least far down,
    /// so that tall and wide ones leave room beside them.
    struct Span {
        int x = 0;
        int width = 0;
        int y = 0;
    };

    struct Page {
        std::unique_ptr<Texture> texture;
        /// From left to right, across the page.
        std::vector<Span> skyline;
    };

    TextureRegion Add(const Bitmap& bitmap);
    /// The top left corner for a picture of that size, taken; none when the page has no room.
    static std::optional<Int2> Take(Page& page, Int2 size);

    std::vector<Page> pages;

    // The keys keep their sprites and fonts alive, so that no address is used twice.
    TextureRegion plain;
    std::map<std::tuple<std::shared_ptr<Sprite>, float>, TextureRegion> sprites;
    std::map<std::tuple<char32_t, int, int, FontStyle, std::shared_ptr<Font>>, Glyph> glyphs;
};

}  // namespace engine
