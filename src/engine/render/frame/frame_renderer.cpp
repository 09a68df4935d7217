/*
 * Draws a frame into `picture`, which holds the screen's image until the caller shows it. Draw
 * chooses and sorts the cameras, has the camera pass render each into its target, and paints the
 * overlay last. After a camera that fills the screen, the enabled screen passes run and may call
 * back into Blur and Grade. Flat painting goes through one shared list, which is emptied for each
 * use.
 */
#include "engine/render/frame/frame_renderer.h"

#include <stdexcept>

#include "engine/platform/screen.h"
#include "engine/render/frame/enabled.h"
#include "engine/runtime/log.h"

namespace engine {
namespace {

bool FillsScreen(const Camera& camera) {
    // A camera that clears just the depth keeps the colours beneath it, so it does not count as
    // filling.
    return !camera.target && camera.clear != CameraClear::Depth;
}

void RequireRenderTarget(const Texture& texture) {
    if (!texture.IsRenderTarget()) throw std::invalid_argument("The texture to draw into is not a render target");
}

/// Runs the program in use over all of the target.
void Filter(const Texture& source, const Texture& target) {
    RequireRenderTarget(target);
    target.OnGpu().BindForDrawing();
    source.OnGpu().BindForReading();
    RasterState{}.Apply();
    GpuTriangles::DrawFullScreen();
}

}  // namespace

const GpuTexture& FrameRenderer::Draw() {
    GpuTriangles::Counts = {};
    picture.Resize(Screen::Size().x, Screen::Size().y);
    ChooseCameras();
    // If no camera fills the screen, the last frame would show through, so the picture is
    // blackened first.
    if (std::ranges::none_of(cameras, [](const Camera* camera) { return FillsScreen(*camera); })) {
        picture.OnGpu().BeginPicture(Colors::Black);
    }
    for (const Camera* camera : cameras) Contain(camera->Name(), [&] { DrawCamera(*camera); });
    DrawFlat(picture.OnGpu(), [](PaintSource& source, Painter& painter) { source.PaintOverlay(painter); });
    return picture.OnGpu();
}

void FrameRenderer::ChooseCameras() {
    // Render targets come first, so that the screen shows what they hold now. Equals keep their order of enabling.
    const auto orderOf = [](const Camera* camera) { return std::pair(!camera->target, camera->depth); };
    cameras.clear();
    for (const Camera* camera : Enabled<Camera>) {
        // Inserting behind equals keeps the sort stable: screen cameras with depths 0, 1 and 0 end
        // up as first, third, second.
        cameras.insert(std::ranges::upper_bound(cameras, orderOf(camera), {}, orderOf), camera);
    }

    // A camera that fills the screen would cover all that was drawn there before it.
    const auto firstOnScreen = std::ranges::find_if(cameras, [](const Camera* camera) { return !camera->target; });
    // If none fills the screen this stays at the first, and nothing is erased. With filling,
    // depth-only, filling, depth-only, the first two go.
    auto lastFilling = firstOnScreen;
    for (auto camera = firstOnScreen; camera != cameras.end(); ++camera) {
        if (FillsScreen(**camera)) lastFilling = camera;
    }
    cameras.erase(firstOnScreen, lastFilling);
}

void FrameRenderer::DrawCamera(const Camera& camera) {
    const Texture& texture = camera.target ? *camera.target : picture;
    RequireRenderTarget(texture);
    const GpuTexture& target = texture.OnGpu();

    // A camera that clears only depth builds on colours already in the target, which a
    // multisampled buffer would not hold.
    if (Graphics::QualityLevel() == Quality::High && camera.multisampling && camera.clear != CameraClear::Depth) {
        const GpuTexture& multisampled = MultisampledTarget({target.Width(), target.Height()});
        cameraPass.Draw(camera, multisampled);
        multisampled.CopyTo(target);
    } else {
        cameraPass.Draw(camera, target);
    }

    // The passes work on `picture`, so a camera with a target of its own does not start them.
    if (FillsScreen(camera)) {
        for (ScreenPass* pass : Enabled<ScreenPass>) Contain(pass->Name(), [&] { pass->Apply(*this); });
    }
    DrawFlat(texture.OnGpu(), [&](PaintSource& source, Painter& painter) { source.PaintOverCamera(camera, painter); });
}

GpuTexture& FrameRenderer::MultisampledTarget(Int2 size) {
    constexpr std::size_t MostSizes = 3;
    // The reference returned points into the vector, so it holds only until the next call, which
    // may move or drop its element.
    for (GpuTexture& target : multisampledTargets) {
        if (target.HasSize(size.x, size.y)) return target;
    }
    if (multisampledTargets.size() == MostSizes) multisampledTargets.erase(multisampledTargets.begin());
    return multisampledTargets.emplace_back(GpuTexture::Kind::MultisampledTarget, size.x, size.y);
}

template <class Paint>
void FrameRenderer::DrawFlat(const GpuTexture& target, Paint paint) {
    flatPaint.Clear();
    for (PaintSource* source : Enabled<PaintSource>) Contain("painting the screen", [&] { paint(*source, flatPaint); });
    // Bound after the sources have run, so it does not matter what they bind while painting.
    target.BindForDrawing();
    flatPaint.DrawFlat(shaders, {target.Width(), target.Height()});
}

void FrameRenderer::Blur(const Texture& source, Texture& target, float offset) {
    shaders.blur->Use();
    // Turns pixels into texture coordinates: an offset of 1.5 on a source 300 wide gives 0.005.
    shaders.blur->Set("reach", offset / Vec2(source.Width(), source.Height()));
    Filter(source, target);
}

void FrameRenderer::Grade(const Grading& grading) {
    spare.Resize(picture.Width(), picture.Height());
    shaders.grade->Use();
    shaders.grade->Set("saturation", grading.saturation);
    shaders.grade->Set("contrast", grading.contrast);
    shaders.grade->Set("vignette", grading.vignette);
    // A texture cannot be read while it is drawn into, so the result goes to `spare` and is copied
    // back.
    Filter(picture, spare);
    spare.OnGpu().CopyTo(picture.OnGpu());
}

}  // namespace engine
