/*
 * Draws pictures through a window and a frame renderer that are made when first needed, and backs
 * the static `Graphics` functions with the running system's state. The display mode decides what a
 * frame does: nothing when headless, draw and wait when offscreen, draw and show in a window that
 * is not minimised. Every picture passes through `DrawPicture`, which makes sure of the context
 * first, so even a headless application can take one.
 */
#include "engine/render/render_system.h"

#include <algorithm>

#include <GLES3/gl3.h>

#include "engine/platform/screen.h"
#include "engine/render/frame/enabled.h"
#include "engine/render/frame/frame_renderer.h"
#include "engine/render/window.h"

namespace engine {
namespace {

/// What the drivers without a graphics card have in their names.
constexpr const char* SoftwareRenderers[] = {"llvmpipe", "softpipe", "SwiftShader", "Software"};

DisplayMode Display() {
    return Application::Current().Options().display;
}

// The result is dereferenced unchecked, so callers need a current application that has a render
// system.
RenderSystem& Running() {
    return *Application::Get<RenderSystem>();
}

}  // namespace

RenderSystem::RenderSystem() {
    if (Display() != DisplayMode::Headless) RequireContext();
}

// Defined here because the header only declares `Window` and `FrameRenderer`, and their owning
// pointers need the full types to delete them.
RenderSystem::~RenderSystem() = default;

void RenderSystem::BeginFrame() {
    if (Display() == DisplayMode::Window) window->PollEvents();
}

void RenderSystem::Draw() {
    if (Display() == DisplayMode::Offscreen) {
        DrawPicture();
        // Nothing else would hold the frames to the pace at which they can be drawn.
        glFinish();
    } else if (Display() == DisplayMode::Window && !window->IsMinimised()) {
        window->Show(DrawPicture());
    }
}

void RenderSystem::RequireContext() {
    if (!window) {
        window = std::make_unique<Window>(Display(), Application::Current().Options().title, Screen::Size());
        // Hands on a choice that was made before there was a window.
        window->SetScreenSleepAllowed(isScreenSleepAllowed);
    }
    if (!frameRenderer) frameRenderer = std::make_unique<FrameRenderer>();
}

const GpuTexture& RenderSystem::DrawPicture() {
    RequireContext();
    const GpuTexture& picture = frameRenderer->Draw();
    counts = GpuTriangles::Counts;
    return picture;
}

Quality Graphics::QualityLevel() {
    return Running().quality;
}

void Graphics::SetQualityLevel(Quality quality) {
    Running().quality = quality;
}

bool Graphics::IsSoftwareDrawn() {
    if (!Running().window) return false;
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // `glGetString` may return null, from which no `string_view` may be built.
    const std::string_view renderer = name ? name : "";
    return std::ranges::any_of(SoftwareRenderers,
                               [&](const char* mark) { return renderer.find(mark) != renderer.npos; });
}

bool Graphics::HasShadows() {
    return Running().hasShadows;
}

void Graphics::SetShadows(bool isEnabled) {
    Running().hasShadows = isEnabled;
}

bool Graphics::IsScreenSleepAllowed() {
    return Running().isScreenSleepAllowed;
}

void Graphics::SetScreenSleepAllowed(bool isAllowed) {
    Running().isScreenSleepAllowed = isAllowed;
    if (Running().window) Running().window->SetScreenSleepAllowed(isAllowed);
}

Bitmap Graphics::TakePicture() {
    Bitmap picture = Running().DrawPicture().Download();
    // Makes the picture opaque, whatever alpha the drawing has left in it.
    for (PackedColor& pixel : picture.pixels) pixel.a = 255;
    return picture;
}

DrawCounts Graphics::LastCounts() {
    return Running().counts;
}

// The list holds a bare pointer, so the source must be removed before it is destroyed.
void Graphics::AddPaintSource(PaintSource& source) {
    Enabled<PaintSource>.push_back(&source);
}

void Graphics::RemovePaintSource(PaintSource& source) {
    std::erase(Enabled<PaintSource>, &source);
}

}  // namespace engine
