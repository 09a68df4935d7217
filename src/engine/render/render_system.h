#pragma once

#include <memory>

#include "engine/render/graphics.h"
#include "engine/runtime/system.h"

namespace engine {

class FrameRenderer;
class Window;

/// Owns the window, and draws each frame unless the application is headless. `Graphics` is its public face.
class RenderSystem : public System {
public:
    /// Throws when the display mode needs a window or a context that cannot be had.
    RenderSystem();
    ~RenderSystem() override;

    void BeginFrame() override;
    void Draw() override;

private:
    friend class Graphics;
    friend class ParticleSystem;

    void RequireContext();
    const GpuTexture& DrawPicture();

    std::unique_ptr<Window> window;
    std::unique_ptr<FrameRenderer> frameRenderer;
    Quality quality = Quality::High;
    DrawCounts counts;
    bool hasShadows = true;
    bool isScreenSleepAllowed = true;
    /// The particle systems made so far in this application; each seeds its stream with its number.
    std::uint64_t particleSystems = 0;
};

}  // namespace engine
