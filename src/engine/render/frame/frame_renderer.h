#pragma once

#include "engine/render/frame/camera_pass.h"
#include "engine/render/screen_pass.h"

namespace engine {

/// Draws whole frames: every camera, the screen passes and the overlay. It lives as long as a graphics context.
class FrameRenderer final : private ScreenEffects {
public:
    /// Answers the finished picture, which has the screen's size.
    const GpuTexture& Draw();

private:
    void ChooseCameras();
    void DrawCamera(const Camera& camera);
    GpuTexture& MultisampledTarget(Int2 size);
    /// Has every paint source paint in pixels, and draws that into the target.
    template <class Paint>
    void DrawFlat(const GpuTexture& target, Paint paint);

    Texture& Picture() override { return picture; }
    void Blur(const Texture& source, Texture& target, float offset) override;
    void Grade(const Grading& grading) override;

    Shaders shaders;
    CameraPass cameraPass{shaders};
    PaintList flatPaint;
    std::vector<const Camera*> cameras;

    Texture picture;
    Texture spare;
    /// One for each size that is in use, the oldest first.
    std::vector<GpuTexture> multisampledTargets;
};

}  // namespace engine
