#pragma once

#include <span>
#include <vector>

#include "engine/canvas/paint/atlas.h"
#include "engine/render/painter.h"
#include "engine/runtime/system.h"

namespace engine {

class Canvas;
class WorldText;

/// Knows the enabled canvases and texts in the world, and paints them when a frame is drawn.
class CanvasSystem final : public System, public PaintSource {
public:
    CanvasSystem();
    ~CanvasSystem() override;

    static CanvasSystem& Current();

    void Add(Canvas& canvas) { canvases.push_back(&canvas); }
    void Remove(Canvas& canvas) { std::erase(canvases, &canvas); }
    void Add(WorldText& text) { worldTexts.push_back(&text); }
    void Remove(WorldText& text) { std::erase(worldTexts, &text); }

    /// From the bottom to the top.
    std::span<Canvas* const> SortedCanvases();

private:
    void PrepareDrawing() override;
    void PaintWorld(const Camera& camera, Painter& painter) override;
    void PaintOverCamera(const Camera& camera, Painter& painter) override;
    void PaintOverlay(Painter& painter) override;

    std::vector<Canvas*> canvases;
    std::vector<WorldText*> worldTexts;
    Atlas atlas;
};

}  // namespace engine
