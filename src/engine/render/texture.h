#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/render/mesh.h"

namespace engine {

/// Pixels in memory, the top row first, with alpha that is not premultiplied.
struct Bitmap {
    Bitmap() = default;
    Bitmap(int width, int height, PackedColor fill = Colors::Clear);

    /// Reads a PNG, JPEG or SVG image; none when the bytes are no such thing. An SVG image is drawn at `svgScale`
    /// times its own size.
    static std::optional<Bitmap> Decode(std::string_view bytes, float svgScale = 1);
    /// Like `Decode`, but throws an error that names the file.
    static Bitmap Load(const std::filesystem::path& file, float svgScale = 1);
    /// Throws an error that names the file.
    void SavePng(const std::filesystem::path& file) const;

    PackedColor& At(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
    const PackedColor& At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }

    int width = 0;
    int height = 0;
    std::vector<PackedColor> pixels;
};

enum class TextureFilter {
    Linear,
    /// Stays smooth when shown much smaller than it is, at the price of new mipmaps after every change.
    Mipmapped,
};

class GpuTexture;

/// An image to draw with; (0, 0) is its top left corner and (1, 1) its bottom right. It reaches the graphics card
/// when it is first drawn, so it can be made and written without a graphics context.
class Texture : public Asset {
public:
    /// Content names a PNG, JPEG or SVG file, or gives the `width` and `height` of a render target.
    static void Describe(Type<Texture>& type);

    Texture();
    explicit Texture(Bitmap bitmap, TextureFilter filter = TextureFilter::Linear);
    /// A texture for a camera or a screen pass to draw into. It has no pixels in memory.
    Texture(int width, int height);
    ~Texture() override;

    /// A clear texture that keeps no copy of its pixels in memory: what is written goes to the graphics card when the
    /// texture is next drawn, and a later context finds it clear again.
    static std::unique_ptr<Texture> ForPatches(int width, int height);
    /// Null when the bytes are not a PNG, JPEG or SVG image.
    static std::shared_ptr<Texture> FromBytes(std::string_view bytes);
    /// Throws an error that names the file.
    static std::shared_ptr<Texture> FromFile(const std::filesystem::path& file);

    int Width() const { return bitmap.width; }
    int Height() const { return bitmap.height; }
    bool IsRenderTarget() const { return bitmap.pixels.empty() && keepsPixels; }
    /// Changes the size of a render target, whose picture is lost.
    void Resize(int width, int height);

    /// Empty for a texture for patches.
    const Bitmap& Pixels() const { return bitmap; }
    /// Copies a patch in with its top left corner at (x, y). Throws when it does not fit.
    void Write(int x, int y, const Bitmap& patch);
    /// Replaces all pixels, and the size with them.
    void SetPixels(Bitmap value);

    /// The texture on the graphics card, brought up to date. It needs a graphics context.
    GpuTexture& OnGpu() const;

private:
    struct Patch {
        Int2 corner;
        Bitmap pixels;
    };

    Bitmap bitmap;
    TextureFilter filter = TextureFilter::Linear;
    bool keepsPixels = true;
    /// What has been written to a texture for patches since it was last drawn.
    mutable std::vector<Patch> patches;
    mutable std::unique_ptr<GpuTexture> gpu;
    mutable int firstStaleRow = 0;
    mutable int endOfStaleRows = 0;
};

}  // namespace engine
