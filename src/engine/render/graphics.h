#pragma once

#include "engine/render/texture.h"

namespace engine {

class PaintSource;

/// Low has blob shadows and hard edges; high has cast shadows and smooth edges.
enum class Quality { Low, High };

/// What one frame asked of the graphics card, the shadow pass and the canvases included.
struct DrawCounts {
    int drawCalls = 0;
    int triangles = 0;
};

/// The settings of drawing, and pictures of the screen. All of it works without a graphics context; taking a picture
/// makes one.
class Graphics {
public:
    static Quality QualityLevel();
    static void SetQualityLevel(Quality quality);

    /// Whether the processor does the graphics card's work. False while there is no context.
    static bool IsSoftwareDrawn();

    /// Whether the sun may cast shadows. Where it does not, blob shadows stand in.
    static bool HasShadows();
    static void SetShadows(bool isEnabled);

    /// Whether the screen may dim and lock while nobody touches it.
    static bool IsScreenSleepAllowed();
    static void SetScreenSleepAllowed(bool isAllowed);

    /// Draws the scenes as they stand, at the screen's size. Call it between frames.
    static Bitmap TakePicture();
    /// The counts of the last frame or picture that was drawn.
    static DrawCounts LastCounts();

    /// Sources paint in the order of adding. One must be removed before it dies.
    static void AddPaintSource(PaintSource& source);
    static void RemovePaintSource(PaintSource& source);
};

}  // namespace engine
