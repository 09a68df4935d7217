/*
 * Wraps the OpenGL ES objects that the renderer draws with: programs, triangle buffers, textures
 * and framebuffers. They hold their names in GlHandle, which ties each to the context it was made
 * in, so that objects of a lost context are neither used as live nor deleted. A draw needs a
 * target bound, a raster state applied, a program in use and its textures bound; OpenGL keeps all
 * of that globally, so each call here changes what later ones see. Colours are uploaded
 * premultiplied, to suit the blending set in RasterState.
 */
#include "engine/render/gl/gl_objects.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include <GLES3/gl3.h>
#include <fmt/format.h>

namespace engine {
namespace {

/// Every OpenGL ES 3.0 device has this many.
constexpr int Samples = 4;

// A handle counts as live only while the number it was stamped with equals this one.
int currentContext = 1;

void AttachShader(GLuint program, GLenum stage, std::string_view defines, std::string_view source) {
    // GLSL demands the version line before all else, so the defines can only follow it.
    const std::string text = fmt::format("#version 300 es\nprecision highp float;\n{}\n{}", defines, source);
    const char* start = text.c_str();
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &start, nullptr);
    glCompileShader(shader);
    glAttachShader(program, shader);

    GLint isCompiled = GL_FALSE;
    // Zeroed, so that an empty log still reads as an empty string. Longer logs are cut off.
    std::array<char, 1024> message{};
    glGetShaderiv(shader, GL_COMPILE_STATUS, &isCompiled);
    glGetShaderInfoLog(shader, message.size(), nullptr, message.data());
    // An attached shader is only marked for deletion, and goes when the program does.
    glDeleteShader(shader);
    if (!isCompiled) throw std::runtime_error(fmt::format("A shader does not compile: {}", message.data()));
}

}  // namespace

GlHandle::GlHandle(Kind kind) : kind(kind), context(currentContext) {
    switch (kind) {
        case Kind::Buffer: glGenBuffers(1, &id); break;
        case Kind::VertexArray: glGenVertexArrays(1, &id); break;
        case Kind::Texture: glGenTextures(1, &id); break;
        case Kind::Framebuffer: glGenFramebuffers(1, &id); break;
        case Kind::Renderbuffer: glGenRenderbuffers(1, &id); break;
        case Kind::Program: id = glCreateProgram(); break;
    }
}

// The object held before passes to `other` and is deleted along with it: at the end of the
// statement, if that is a temporary.
GlHandle& GlHandle::operator=(GlHandle&& other) noexcept {
    std::swap(kind, other.kind);
    std::swap(id, other.id);
    std::swap(context, other.context);
    return *this;
}

GlHandle::~GlHandle() {
    // The names of a lost context died with it, and the present one may have given the same number
    // to another object.
    if (!*this) return;
    switch (kind) {
        case Kind::Buffer: glDeleteBuffers(1, &id); break;
        case Kind::VertexArray: glDeleteVertexArrays(1, &id); break;
        case Kind::Texture: glDeleteTextures(1, &id); break;
        case Kind::Framebuffer: glDeleteFramebuffers(1, &id); break;
        case Kind::Renderbuffer: glDeleteRenderbuffers(1, &id); break;
        case Kind::Program: glDeleteProgram(id); break;
    }
}

// Meant for when the old context is gone: handles made before this call no longer delete their
// objects.
void GlHandle::ForgetAll() {
    ++currentContext;
}

GlHandle::operator bool() const {
    return context == currentContext;
}

void RasterState::Apply() const {
    (testsDepth ? glEnable : glDisable)(GL_DEPTH_TEST);
    (skipsBackFaces ? glEnable : glDisable)(GL_CULL_FACE);
    (isBlended ? glEnable : glDisable)(GL_BLEND);
    glDepthMask(writesDepth);
    glDepthFunc(GL_LEQUAL);
    // Clockwise triangles face the viewer, so whatever builds indices has to keep to that winding.
    glFrontFace(GL_CW);
    // Expects premultiplied colours: half transparent red (0.5, 0, 0) over white gives (1, 0.5,
    // 0.5).
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

GpuProgram::GpuProgram(std::string_view vertexSource, std::string_view fragmentSource, std::string_view defines) {
    // If a stage fails and throws, the handle, being a finished member, still deletes the program.
    AttachShader(program.Id(), GL_VERTEX_SHADER, defines, vertexSource);
    AttachShader(program.Id(), GL_FRAGMENT_SHADER, defines, fragmentSource);
    glLinkProgram(program.Id());

    GLint isLinked = GL_FALSE;
    std::array<char, 1024> message{};
    glGetProgramiv(program.Id(), GL_LINK_STATUS, &isLinked);
    glGetProgramInfoLog(program.Id(), message.size(), nullptr, message.data());
    if (!isLinked) throw std::runtime_error(fmt::format("Shaders do not link: {}", message.data()));
}

void GpuProgram::Use() const {
    glUseProgram(program.Id());
}

// Like its overloads, it writes to the program in use, so Use has to come first. A name that the
// program lacks gives location -1, which OpenGL silently ignores.
void GpuProgram::Set(const char* name, int value) const {
    glUniform1i(glGetUniformLocation(program.Id(), name), value);
}

void GpuProgram::Set(const char* name, float value) const {
    glUniform1f(glGetUniformLocation(program.Id(), name), value);
}

void GpuProgram::Set(const char* name, Vec2 value) const {
    glUniform2f(glGetUniformLocation(program.Id(), name), value.x, value.y);
}

void GpuProgram::Set(const char* name, Vec3 value) const {
    glUniform3f(glGetUniformLocation(program.Id(), name), value.x, value.y, value.z);
}

void GpuProgram::Set(const char* name, const Color& value) const {
    // The alpha is dropped, so a shader that needs it has to get it by another uniform.
    Set(name, Vec3(value.r, value.g, value.b));
}

void GpuProgram::Set(const char* name, const Mat4& value) const {
    // GLM stores matrices by columns, as OpenGL expects, so nothing is transposed.
    glUniformMatrix4fv(glGetUniformLocation(program.Id(), name), 1, GL_FALSE, &value[0][0]);
}

void GpuTriangles::DrawFullScreen() {
    // No buffers are bound, so the vertex shader has to work out the three corners from
    // gl_VertexID.
    glBindVertexArray(0);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++Counts.drawCalls;
    ++Counts.triangles;
}

void GpuTriangles::Upload(std::span<const std::byte> vertices, int stride, std::span<const std::uint32_t> indices,
                          std::span<const VertexAttribute> layout) {
    if (!IsUploaded()) {
        vertexArray = GlHandle(GlHandle::Kind::VertexArray);
        vertexBuffer = GlHandle(GlHandle::Kind::Buffer);
        indexBuffer = GlHandle(GlHandle::Kind::Buffer);
    }
    // Triangles uploaded once are taken to stay. A further upload marks them as changing often,
    // and the driver is told so.
    const GLenum usage = uploadedIndices == 0 ? GL_STATIC_DRAW : GL_STREAM_DRAW;
    // Bound before the index buffer and the attributes, because the vertex array records both.
    // That is why Draw needs to bind nothing else.
    glBindVertexArray(vertexArray.Id());
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer.Id());
    glBufferData(GL_ARRAY_BUFFER, std::ssize(vertices), vertices.data(), usage);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer.Id());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size_bytes()), indices.data(), usage);
    uploadedIndices = indices.size();

    for (GLuint location = 0; const VertexAttribute& attribute : layout) {
        // No floats means four bytes, read as 0 to 1, so 255 arrives as 1. Locations count up in
        // the order of the layout, which has to match the shader's inputs.
        const bool isBytes = attribute.floats == 0;
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location++, isBytes ? 4 : attribute.floats, isBytes ? GL_UNSIGNED_BYTE : GL_FLOAT,
                              isBytes, stride, reinterpret_cast<const void*>(attribute.offset));
    }
}

void GpuTriangles::Draw(std::size_t firstIndex, std::size_t indexCount) const {
    if (indexCount == 0) return;
    glBindVertexArray(vertexArray.Id());
    // OpenGL wants the start in bytes: index 6 lies at byte 24.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(firstIndex * sizeof(std::uint32_t)));
    ++Counts.drawCalls;
    Counts.triangles += static_cast<int>(indexCount / 3);
}

GpuTexture::GpuTexture(Kind kind, int width, int height) : kind(kind), width(width), height(height) {
    // The texture must exist before the framebuffer it is attached to. Plain images get no
    // framebuffer, and multisampled targets no texture, so those cannot be sampled.
    if (kind != Kind::MultisampledTarget) CreateTexture();
    if (kind != Kind::Image && kind != Kind::MipmappedImage) CreateFramebuffer();
}

void GpuTexture::CreateTexture() {
    texture = GlHandle(GlHandle::Kind::Texture);
    BindForReading();
    if (kind == Kind::ShadowMap) {
        glTexStorage2D(GL_TEXTURE_2D, 1, GL_DEPTH_COMPONENT16, width, height);
        // Sampling then answers how a reference depth compares with the stored one, not the depth
        // itself.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    }
    const bool isMipmapped = kind == Kind::MipmappedImage;
    // The default filter reads mipmaps, and a texture without them would count as incomplete and
    // sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, isMipmapped ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void GpuTexture::CreateFramebuffer() {
    // A render target may be first used as a texture, in the middle of drawing into another.
    GLint previous = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    framebuffer = GlHandle(GlHandle::Kind::Framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer.Id());
    if (kind == Kind::MultisampledTarget) {
        colorBuffer = AttachRenderbuffer(GL_COLOR_ATTACHMENT0, GL_RGBA8);
    } else {
        const GLenum attachment = kind == Kind::ShadowMap ? GL_DEPTH_ATTACHMENT : GL_COLOR_ATTACHMENT0;
        glFramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, texture.Id(), 0);
    }
    // A shadow map already has its texture as the depth attachment.
    if (kind != Kind::ShadowMap) depthBuffer = AttachRenderbuffer(GL_DEPTH_ATTACHMENT, GL_DEPTH_COMPONENT24);

    const bool isComplete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (isComplete) {
        // New storage holds undefined pixels, so a target starts out transparent.
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // Put back before the throw as well, so that a caller who carries on still draws where it did.
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (!isComplete) throw std::runtime_error(fmt::format("Cannot draw into {0}x{1} pixels", width, height));
}

GlHandle GpuTexture::AttachRenderbuffer(unsigned attachment, unsigned format) const {
    GlHandle buffer(GlHandle::Kind::Renderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, buffer.Id());
    // With 0 samples this makes an ordinary buffer, so one call serves both kinds.
    const int samples = kind == Kind::MultisampledTarget ? Samples : 0;
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, buffer.Id());
    return buffer;
}

bool GpuTexture::HasSize(int otherWidth, int otherHeight) const {
    // Handles of a lost context fail here even at the right size, which makes a caller create the
    // texture anew. Either handle will do, since some kinds have just one of them.
    return (texture || framebuffer) && width == otherWidth && height == otherHeight;
}

void GpuTexture::UploadRows(const Bitmap& bitmap, int firstRow, int endRow) {
    // Covers the rows from `firstRow` up to but without `endRow`: 10 to 14 at a width of 256 makes
    // 1024 pixels. They are read as one block, so the bitmap must be as wide as the texture.
    std::vector<PackedColor> rows(static_cast<std::size_t>(endRow - firstRow) * width);
    std::ranges::transform(std::span(&bitmap.At(0, firstRow), rows.size()), rows.begin(), &PackedColor::Premultiplied);
    BindForReading();
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, firstRow, width, endRow - firstRow, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    if (kind == Kind::MipmappedImage) glGenerateMipmap(GL_TEXTURE_2D);
}

void GpuTexture::UploadPatch(int x, int y, const Bitmap& patch) {
    std::vector<PackedColor> pixels(patch.pixels.size());
    std::ranges::transform(patch.pixels, pixels.begin(), &PackedColor::Premultiplied);
    BindForReading();
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, patch.width, patch.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // Rebuilds all smaller levels however small the patch, so many small patches cost more than
    // one large one.
    if (kind == Kind::MipmappedImage) glGenerateMipmap(GL_TEXTURE_2D);
}

void GpuTexture::Clear() {
    // A strip at a time, so that clearing a large texture takes little memory.
    constexpr int StripRows = 64;
    const std::vector<PackedColor> strip(static_cast<std::size_t>(width) * StripRows, PackedColor(0, 0, 0, 0));
    BindForReading();
    // A height of 150 takes strips at 0, 64 and 128, the last cut to 22 rows.
    for (int row = 0; row < height; row += StripRows) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, row, width, std::min(StripRows, height - row), GL_RGBA, GL_UNSIGNED_BYTE,
                        strip.data());
    }
}

Bitmap GpuTexture::Download() const {
    Bitmap bitmap(width, height);
    // Needs a kind that has a framebuffer and is not multisampled, as glReadPixels refuses
    // multisampled ones. The colours come back as stored, without undoing any premultiplication.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer.Id());
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bitmap.pixels.data());
    // OpenGL gives the bottom row first.
    for (int row = 0; row < height / 2; ++row) {
        std::swap_ranges(&bitmap.At(0, row), &bitmap.At(0, row) + width, &bitmap.At(0, height - 1 - row));
    }
    return bitmap;
}

void GpuTexture::BindForReading(int unit) const {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_2D, texture.Id());
    // Unit 0 is left active because the uploads and parameter calls here act on the active unit.
    glActiveTexture(GL_TEXTURE0);
}

void GpuTexture::BindForDrawing() const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer.Id());
    // The viewport does not follow the framebuffer, so it would keep the size of the last target.
    glViewport(0, 0, width, height);
}

void GpuTexture::BeginPicture(std::optional<Color> color) const {
    BindForDrawing();
    // Clearing obeys the depth mask, so after a state that writes no depth the old depths would
    // survive.
    glDepthMask(GL_TRUE);
    // Premultiplied like all else: white with alpha 0.5 clears to 0.5 in all four channels.
    if (color) glClearColor(color->r * color->a, color->g * color->a, color->b * color->a, color->a);
    // Without a colour the pixels stay, and new drawing goes over them with fresh depth.
    glClear(GL_DEPTH_BUFFER_BIT | (color ? GL_COLOR_BUFFER_BIT : 0));
}

void GpuTexture::CopyTo(const GpuTexture& target) const {
    CopyToFramebuffer(target.framebuffer.Id(), target.width, target.height);
}

void GpuTexture::CopyToWindow(int windowWidth, int windowHeight) const {
    CopyToFramebuffer(0, windowWidth, windowHeight);
}

// Leaves `target` bound for drawing and this one for reading, with the viewport unchanged, so bind
// a target again before drawing. Framebuffer 0 is the window.
void GpuTexture::CopyToFramebuffer(unsigned target, int targetWidth, int targetHeight) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer.Id());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    // Copying from a multisampled target also merges its samples, for which OpenGL ES demands
    // equal sizes. Otherwise a different size repeats or skips pixels. Depth is not copied.
    glBlitFramebuffer(0, 0, width, height, 0, 0, targetWidth, targetHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

}  // namespace engine
