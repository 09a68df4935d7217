#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "engine/render/graphics.h"

namespace engine {

/// Owns one OpenGL object. Textures and batches may outlive the context that they were drawn with; their handles then
/// read as empty.
class GlHandle {
public:
    enum class Kind { Buffer, VertexArray, Texture, Framebuffer, Renderbuffer, Program };

    GlHandle() = default;
    explicit GlHandle(Kind kind);
    GlHandle(GlHandle&& other) noexcept { *this = std::move(other); }
    GlHandle& operator=(GlHandle&& other) noexcept;
    ~GlHandle();

    /// Empties all handles, for when their context has gone.
    static void ForgetAll();

    unsigned Id() const { return id; }
    explicit operator bool() const;

private:
    Kind kind = Kind::Buffer;
    unsigned id = 0;
    int context = 0;
};

/// How triangles meet what is already in the target.
struct RasterState {
    void Apply() const;

    bool testsDepth = false;
    bool writesDepth = false;
    bool skipsBackFaces = false;
    bool isBlended = false;
};

/// A vertex and a fragment shader, linked.
class GpuProgram {
public:
    /// Throws with the compiler's message. `defines` goes in front of both sources.
    GpuProgram(std::string_view vertexSource, std::string_view fragmentSource, std::string_view defines = "");

    void Use() const;
    /// These set a uniform of the program in use.
    void Set(const char* name, int value) const;
    void Set(const char* name, float value) const;
    void Set(const char* name, Vec2 value) const;
    void Set(const char* name, Vec3 value) const;
    void Set(const char* name, const Color& value) const;
    void Set(const char* name, const Mat4& value) const;

private:
    GlHandle program{GlHandle::Kind::Program};
};

/// One input of a vertex shader: floats, or four bytes that stand for 0 to 1.
struct VertexAttribute {
    std::size_t offset = 0;
    int floats = 0;
};

/// Indexed triangles on the graphics card.
class GpuTriangles {
public:
    /// What has been drawn since somebody last cleared this.
    static inline DrawCounts Counts;

    /// Draws one triangle over the whole target, for a vertex shader that needs no inputs.
    static void DrawFullScreen();

    bool IsUploaded() const { return static_cast<bool>(vertexArray); }
    template <typename Vertex>
    void Upload(const std::vector<Vertex>& vertices, std::span<const std::uint32_t> indices,
                std::span<const VertexAttribute> layout) {
        Upload(std::as_bytes(std::span(vertices)), sizeof(Vertex), indices, layout);
    }
    void Draw(std::size_t firstIndex, std::size_t indexCount) const;
    void DrawAll() const { Draw(0, uploadedIndices); }

private:
    void Upload(std::span<const std::byte> vertices, int stride, std::span<const std::uint32_t> indices,
                std::span<const VertexAttribute> layout);

    GlHandle vertexArray;
    GlHandle vertexBuffer;
    GlHandle indexBuffer;
    std::size_t uploadedIndices = 0;
};

/// A picture on the graphics card, with premultiplied alpha.
class GpuTexture {
public:
    enum class Kind {
        Image,
        MipmappedImage,
        /// Colour and depth to draw into.
        Target,
        /// A target with several samples a pixel; it can be copied from, but not drawn with.
        MultisampledTarget,
        /// Depth alone, which shaders compare against.
        ShadowMap,
    };

    GpuTexture(Kind kind, int width, int height);

    /// False also when the context has gone.
    bool HasSize(int otherWidth, int otherHeight) const;
    int Width() const { return width; }
    int Height() const { return height; }

    void UploadRows(const Bitmap& bitmap, int firstRow, int endRow);
    /// Puts the pixels in with their top left corner at (x, y).
    void UploadPatch(int x, int y, const Bitmap& patch);
    /// Makes an image clear.
    void Clear();
    Bitmap Download() const;

    /// Binds it to a texture unit, and leaves the first unit the active one.
    void BindForReading(int unit = 0) const;
    void BindForDrawing() const;
    /// Binds it for drawing, and clears its depth and, when one is given, its colour.
    void BeginPicture(std::optional<Color> color = {}) const;
    /// Copies a target into one of the same size.
    void CopyTo(const GpuTexture& target) const;
    /// Stretches a target over the window.
    void CopyToWindow(int windowWidth, int windowHeight) const;

private:
    void CreateTexture();
    void CreateFramebuffer();
    GlHandle AttachRenderbuffer(unsigned attachment, unsigned format) const;
    void CopyToFramebuffer(unsigned target, int targetWidth, int targetHeight) const;

    Kind kind;
    int width;
    int height;
    GlHandle texture;
    GlHandle framebuffer;
    GlHandle colorBuffer;
    GlHandle depthBuffer;
};

}  // namespace engine
