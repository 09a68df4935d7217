/*
 * Decodes images into RGBA bitmaps and mirrors them lazily to the graphics card. Changes touch
 * only memory and note what is stale; `OnGpu` then creates the card's texture if it is absent or
 * has another size, uploads the stale rows or queued patches, and marks everything as sent. Two
 * things tell the kinds of texture apart: a render target has no pixels while `keepsPixels` is
 * true, a texture for patches has `keepsPixels` false, and an image holds its pixels.
 */
#include "engine/render/texture.h"

#include <stdexcept>

#include <SDL_image.h>
#include <fmt/core.h>

#include "engine/content/content_node.h"
#include "engine/platform/files.h"
#include "engine/platform/paths.h"
#include "engine/render/gl/gl_objects.h"

namespace engine {
namespace {

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;
using Stream = std::unique_ptr<SDL_RWops, decltype(&SDL_RWclose)>;

constexpr int LongestSide = 8192;

Surface Own(SDL_Surface* surface) {
    return {surface, SDL_FreeSurface};
}

// The stream only points into `bytes`, which must outlive it. SDL gives a null stream for empty
// input, hence the checks in `DecodeSurface`.
Stream StreamOf(std::string_view bytes) {
    return {SDL_RWFromConstMem(bytes.data(), ToInt(static_cast<double>(bytes.size()))), SDL_RWclose};
}

/// Only the formats that we use are let in: downloaded bytes should not reach every decoder that the library has.
Surface DecodeSurface(std::string_view bytes, float svgScale) {
    const Stream stream = StreamOf(bytes);
    // The `IMG_is...` tests put the stream back where it was, so one stream can serve every test
    // and then the loader.
    if (stream && IMG_isPNG(stream.get())) return Own(IMG_LoadPNG_RW(stream.get()));
    if (stream && IMG_isJPG(stream.get())) return Own(IMG_LoadJPG_RW(stream.get()));
    if (!stream || !IMG_isSVG(stream.get())) return Own(nullptr);

    Surface natural = Own(IMG_LoadSVG_RW(stream.get()));
    if (!natural || svgScale == 1) return natural;
    // The first load has used up the stream, so the sized load opens another over the same bytes.
    // Height 0 lets SDL_image keep the proportions: 100 by 50 at scale 2.5 becomes 250 by 125.
    // Only the width is clamped here; a height that ends up above `LongestSide` is turned down in
    // `Decode`.
    const int width = Clamp(RoundToInt(static_cast<float>(natural->w) * svgScale), 1, LongestSide);
    return Own(IMG_LoadSizedSVG_RW(StreamOf(bytes).get(), width, 0));
}

}  // namespace

// Negative sides become 0, which leaves `pixels` empty. `this->width` is the clamped member, not
// the parameter of the same name, and the cast makes the product a `size_t` before it can overflow
// an `int`.
Bitmap::Bitmap(int width, int height, PackedColor fill)
    : width(std::max(width, 0)),
      height(std::max(height, 0)),
      pixels(static_cast<std::size_t>(this->width) * this->height, fill) {}

std::optional<Bitmap> Bitmap::Decode(std::string_view bytes, float svgScale) {
    const Surface decoded = DecodeSurface(bytes, svgScale);
    if (!decoded || std::min(decoded->w, decoded->h) < 1 || std::max(decoded->w, decoded->h) > LongestSide) return {};
    // RGBA32 means the bytes R, G, B, A in this order on every platform, whatever layout the
    // decoder chose.
    const Surface converted = Own(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!converted) return {};

    Bitmap bitmap(converted->w, converted->h);
    for (int y = 0; y < bitmap.height; ++y) {
        // Rows are found by `pitch`, since SDL may pad them beyond the width, while `Bitmap` packs
        // them tightly.
        const char* row = static_cast<const char*>(converted->pixels) + std::ptrdiff_t{y} * converted->pitch;
        std::copy_n(reinterpret_cast<const PackedColor*>(row), bitmap.width, &bitmap.At(0, y));
    }
    return bitmap;
}

Bitmap Bitmap::Load(const std::filesystem::path& file, float svgScale) {
    const auto bytes = ReadFile(file);
    if (!bytes) throw std::runtime_error(fmt::format("Cannot read the image \"{}\"", file.string()));
    auto bitmap = Decode(*bytes, svgScale);
    if (!bitmap) throw std::runtime_error(fmt::format("\"{}\" is not a PNG, JPEG or SVG image", file.string()));
    return std::move(*bitmap);
}

void Bitmap::SavePng(const std::filesystem::path& file) const {
    constexpr int PixelBytes = sizeof(PackedColor);
    // The surface borrows `pixels` instead of copying them, and freeing it leaves them alone. The
    // `const_cast` is there because SDL takes a mutable pointer; saving only reads.
    const Surface surface =
        Own(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<PackedColor*>(pixels.data()), width, height, 8 * PixelBytes,
                                               width * PixelBytes, SDL_PIXELFORMAT_RGBA32));
    if (!surface || IMG_SavePNG(surface.get(), file.c_str()) != 0) {
        throw std::runtime_error(fmt::format("Cannot write the picture \"{}\": {}", file.string(), SDL_GetError()));
    }
}

void Texture::Describe(Type<Texture>& type) {
    const auto readImage = [](Asset& asset, const std::string& file) {
        auto& texture = static_cast<Texture&>(asset);
        // The filter has to be set before the texture is next made on the card, because `OnGpu`
        // reads it only when it creates one.
        texture.filter = TextureFilter::Mipmapped;
        texture.SetPixels(Bitmap::Load(Paths::FindContent(file).value_or(file)));
    };
    type.Attribute(AssetFormat{{".svg", ".png", ".jpg"}, readImage});
    type.ReadsContentWith([](Texture& texture, const ContentNode& node) {
        // `Resize` accepts only a render target, which a default-made texture is.
        texture.Resize(ToInt(node.At("width").Number()), ToInt(node.At("height").Number()));
    });
}

Texture::Texture() : Texture(1, 1) {}

Texture::Texture(Bitmap bitmap, TextureFilter filter) : filter(filter) {
    SetPixels(std::move(bitmap));
}

Texture::Texture(int width, int height) {
    Resize(width, height);
}

// Defined here because the `unique_ptr` needs the full `GpuTexture` to delete it, and the header
// only declares that type.
Texture::~Texture() = default;

// Sets the size directly, since `Resize` refuses a texture once `keepsPixels` is false. `bitmap`
// then has a size but no pixels.
std::unique_ptr<Texture> Texture::ForPatches(int width, int height) {
    auto texture = std::make_unique<Texture>();
    texture->keepsPixels = false;
    texture->bitmap.width = Clamp(width, 1, LongestSide);
    texture->bitmap.height = Clamp(height, 1, LongestSide);
    return texture;
}

std::shared_ptr<Texture> Texture::FromBytes(std::string_view bytes) {
    auto bitmap = Bitmap::Decode(bytes);
    return bitmap ? std::make_shared<Texture>(std::move(*bitmap), TextureFilter::Mipmapped) : nullptr;
}

std::shared_ptr<Texture> Texture::FromFile(const std::filesystem::path& file) {
    return std::make_shared<Texture>(Bitmap::Load(file), TextureFilter::Mipmapped);
}

// Leaves the card's texture alone; `OnGpu` replaces it when the sizes no longer agree.
void Texture::Resize(int width, int height) {
    if (!IsRenderTarget()) throw std::logic_error("Only a render target can be resized");
    bitmap.width = Clamp(width, 1, LongestSide);
    bitmap.height = Clamp(height, 1, LongestSide);
}

void Texture::Write(int x, int y, const Bitmap& patch) {
    // Subtracting from the size avoids an overflow in `x + patch.width`. In a texture 256 wide, a
    // patch 64 wide fits up to x = 192.
    if (IsRenderTarget() || x < 0 || y < 0 || patch.width > Width() - x || patch.height > Height() - y) {
        throw std::out_of_range("The patch does not fit into the texture");
    }
    if (patch.pixels.empty()) return;
    if (!keepsPixels) {
        // Patches are uploaded in the order of writing, so a later one wins where they overlap.
        patches.push_back({{x, y}, patch});
        return;
    }
    for (int row = 0; row < patch.height; ++row) std::copy_n(&patch.At(0, row), patch.width, &bitmap.At(x, y + row));
    // One span covers all writes: rows 10 to 20 and then 40 to 50 leave 10 to 50 stale, with the
    // untouched rows between them.
    firstStaleRow = std::min(firstStaleRow, y);
    endOfStaleRows = std::max(endOfStaleRows, y + patch.height);
}

void Texture::SetPixels(Bitmap value) {
    // An empty bitmap becomes one clear pixel, as a texture without pixels would count as a render
    // target.
    bitmap = value.pixels.empty() ? Bitmap(1, 1) : std::move(value);
    gpu.reset();
}

GpuTexture& Texture::OnGpu() const {
    if (!gpu || !gpu->HasSize(Width(), Height())) {
        using enum GpuTexture::Kind;
        const GpuTexture::Kind imageKind = filter == TextureFilter::Mipmapped ? MipmappedImage : Image;
        gpu = std::make_unique<GpuTexture>(IsRenderTarget() ? Target : imageKind, Width(), Height());
        if (!keepsPixels) gpu->Clear();
        firstStaleRow = 0;
        // A new image needs all its rows; the other kinds have none in memory to send.
        endOfStaleRows = IsRenderTarget() || !keepsPixels ? 0 : Height();
    }
    if (firstStaleRow < endOfStaleRows) gpu->UploadRows(bitmap, firstStaleRow, endOfStaleRows);
    for (const Patch& patch : patches) gpu->UploadPatch(patch.corner.x, patch.corner.y, patch.pixels);
    patches = {};
    // This is the empty span from which `min` and `max` in `Write` take over the next write's rows
    // unchanged.
    firstStaleRow = Height();
    endOfStaleRows = 0;
    return *gpu;
}

}  // namespace engine
