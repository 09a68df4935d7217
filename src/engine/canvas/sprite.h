#pragma once

#include "engine/canvas/rectangle.h"
#include "engine/content/assets.h"

namespace engine {

class Texture;
struct Bitmap;

/// A picture for images and texts. An SVG file is drawn into the canvases' atlas at whatever size it is shown;
/// any other picture keeps a texture of its own.
class Sprite final : public Asset {
public:
    static void Describe(Type<Sprite>& type);

    Sprite() = default;
    /// For a downloaded picture, or one that a camera draws.
    explicit Sprite(std::shared_ptr<Texture> texture) : texture(std::move(texture)) {}

    /// Its native size, in units of a canvas.
    Vec2 Size() const;
    /// The rim that does not stretch, from the SVG element's attribute `data-border`.
    const Margins& Border() const { return border; }
    bool IsSliced() const { return border.Sum() != Vec2(0); }
    /// Null for an SVG file.
    const std::shared_ptr<Texture>& GetTexture() const { return texture; }
    /// Draws an SVG file at that many times its native size.
    Bitmap Rasterize(float scale) const;

private:
    static void Read(Asset& asset, const std::string& file);

    std::shared_ptr<Texture> texture;
    std::string svg;
    Vec2 svgSize;
    Margins border;
};

}  // namespace engine
