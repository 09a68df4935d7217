/*
 * Rasterizes sprites and glyphs on first use, packs them into texture pages and returns the region
 * that each one takes. Both Find methods round the wanted size, look it up in a map and call Add
 * on a miss; Add asks Take for a free corner and begins a new page when the last has none. Nothing
 * is evicted, so regions stay valid as long as the atlas lives.
 */
#include "engine/canvas/paint/atlas.h"

#include <stdexcept>

#include "engine/canvas/sprite.h"
#include "engine/render/texture.h"

namespace engine {
namespace {

constexpr int PageSize = 2048;
/// Clear pixels round each picture, so that filtering does not reach its neighbours.
constexpr int Gap = 2;
constexpr float SmallestPicture = 8;
constexpr float LargestSprite = 1448;
constexpr float LargestGlyph = 256;

/// The next power of the square root of two.
float RoundUpToStep(float value) {
    // 1.2 becomes 1.414 and 3 becomes 4. The value must be above zero, which both callers ensure
    // by raising it to a minimum first.
    return std::exp2(std::ceil(2 * std::log2(value)) / 2);
}

Bitmap ToWhiteBitmap(const GlyphBitmap& glyph) {
    Bitmap bitmap(glyph.size.x, glyph.size.y, Colors::White);
    // Coverage goes into alpha alone; the white lets the colour of the quad show unchanged.
    for (std::size_t i = 0; i < glyph.coverage.size(); ++i) bitmap.pixels[i].a = glyph.coverage[i];
    return bitmap;
}

}  // namespace

Atlas::Atlas() = default;
// Defined here because the pages own their textures, and Texture is incomplete in the header.
Atlas::~Atlas() = default;

const TextureRegion& Atlas::Plain() {
    // The region shrinks to the middle point of the picture, so filtering reads white on all
    // sides.
    if (!plain.texture) plain = Add(Bitmap(4, 4, Colors::White)).Part({Vec2(0.5f), Vec2(0.5f)});
    return plain;
}

TextureRegion Atlas::Find(const std::shared_ptr<Sprite>& sprite, float pixelsPerUnit) {
    // A sprite with a texture of its own bypasses the pages and the size steps.
    if (sprite->GetTexture()) return {sprite->GetTexture().get()};
    const float longerSide = std::max(sprite->Size().x, sprite->Size().y);
    const float wanted = RoundUpToStep(std::max(SmallestPicture / longerSide, pixelsPerUnit));
    // The cap comes after the rounding, so all larger requests for a sprite share one entry.
    const float scale = std::min(wanted, LargestSprite / longerSide);
    const auto [entry, isNew] = sprites.try_emplace({sprite, scale});
    if (isNew) entry->second = Add(sprite->Rasterize(scale));
    return entry->second;
}

const Atlas::Glyph& Atlas::Find(const std::shared_ptr<Font>& font, char32_t character, FontStyle style, float pixels,
                                float growth) {
    // 20 pixels become 22.6 and then 23; a growth of 0.1 then gives an outline of 3.
    const float size = Round(Clamp(RoundUpToStep(std::max(1.0f, pixels)), SmallestPicture, LargestGlyph));
    const int outline = CeilToInt(Clamp01(growth) * size);
    // A character without pixels keeps its empty entry, so it is not rasterized again. Map entries
    // do not move, so the returned reference outlasts later insertions.
    const auto [entry, isNew] = glyphs.try_emplace({character, ToInt(size), outline, style, font});
    if (isNew) {
        const GlyphBitmap bitmap = font->Rasterize(character, ToInt(size), style, outline);
        if (!bitmap.coverage.empty()) {
            // The quad takes in a clear pixel on each side, or the edges would be cut off hard.
            const Vec2 rim = 1.0f / Vec2(bitmap.size);
            entry->second.region = Add(ToWhiteBitmap(bitmap)).Part({-rim, 1.0f + rim});
            entry->second.area = {Vec2(bitmap.offset - 1) / size, Vec2(bitmap.offset + bitmap.size + 1) / size};
        }
    }
    return entry->second;
}

TextureRegion Atlas::Add(const Bitmap& bitmap) {
    const Int2 size(bitmap.width, bitmap.height);
    std::optional<Int2> corner = pages.empty() ? std::nullopt : Take(pages.back(), size + Gap);
    if (!corner) {
        Page& page = pages.emplace_back(Texture::ForPatches(PageSize, PageSize));
        // Starting at Gap also clears the left and top edges. The largest picture that fits is
        // thus 2044 pixels on a side.
        page.skyline = {{Gap, PageSize - Gap, Gap}};
        corner = Take(page, size + Gap);
        if (!corner) throw std::length_error("The picture is larger than a page of the atlas");
    }
    Texture* page = pages.back().texture.get();
    page->Write(corner->x, corner->y, bitmap);
    const Vec2 topLeft = Vec2(*corner) / float{PageSize};
    const Vec2 bottomRight = Vec2(*corner + size) / float{PageSize};
    // Rows are counted from the top of the page, while uv.min stands for the bottom left, so the y
    // values are swapped.
    return {page, {{topLeft.x, bottomRight.y}, {bottomRight.x, topLeft.y}}};
}

std::optional<Int2> Atlas::Take(Page& page, Int2 size) {
    std::vector<Span>& skyline = page.skyline;
    std::size_t best = skyline.size();
    int bestTop = PageSize;
    // Spans run from left to right, so once one starts too far right, the later ones do too.
    for (std::size_t first = 0; first < skyline.size() && skyline[first].x + size.x <= PageSize; ++first) {
        int top = 0;
        for (std::size_t span = first; span < skyline.size() && skyline[span].x < skyline[first].x + size.x; ++span) {
            top = std::max(top, skyline[span].y);
        }
        // The strict comparison keeps the leftmost of equally high places.
        if (top + size.y <= PageSize && top < bestTop) {
            best = first;
            bestTop = top;
        }
    }
    if (best == skyline.size()) return std::nullopt;

    // The new span covers the old ones, wholly or in part, as far as the picture reaches.
    const Span taken{skyline[best].x, size.x, bestTop + size.y};
    const int end = taken.x + taken.width;
    auto after = skyline.begin() + static_cast<std::ptrdiff_t>(best);
    while (after != skyline.end() && after->x + after->width <= end) after = skyline.erase(after);
    if (after != skyline.end() && after->x < end) {
        // A span from 2 to 102 under a picture that ends at 62 keeps the columns from 62 on.
        after->width -= end - after->x;
        after->x = end;
    }
    const auto inserted = skyline.insert(after, taken);
    // Joining neighbours of equal height keeps the list short and offers their full width as one
    // start.
    if (const auto next = inserted + 1; next != skyline.end() && next->y == inserted->y) {
        inserted->width += next->width;
        skyline.erase(next);
    }
    if (inserted != skyline.begin() && (inserted - 1)->y == inserted->y) {
        (inserted - 1)->width += inserted->width;
        skyline.erase(inserted);
    }
    return Int2(taken.x, bestTop);
}

}  // namespace engine
