/*
 * Paints the enabled canvases and world texts into the frame as a paint source of `Graphics`. Of
 * the canvases, the three paint passes take the world ones a camera sees, that camera's own, and
 * the overlays. They share one atlas and walk the same list, sorted by `Height`, so what comes
 * later lies on top.
 */
#include "engine/canvas/canvas_system.h"

#include <algorithm>
#include <tuple>

#include "engine/canvas/canvas.h"
#include "engine/canvas/paint/canvas_walk.h"
#include "engine/canvas/text/world_text.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/runtime/application.h"

namespace engine {
namespace {

/// Overlays lie over all cameras, and a camera's own canvases over the world that it shows.
std::tuple<float, bool, int> Height(const Canvas* canvas) {
    const CanvasMode mode = canvas->EffectiveMode();
    // Tuples compare from left to right: depth first, then whether it is a camera's own canvas,
    // then its order.
    if (mode == CanvasMode::Overlay) return {Infinity, true, canvas->Order()};
    // At camera depth 1, a world canvas of order 5 gives {1, false, 5} and a camera canvas of
    // order 0 gives {1, true, 0}, so the latter is painted later. Without a camera, a canvas sinks
    // to the bottom.
    return {canvas->GetCamera() ? canvas->GetCamera()->depth : -Infinity, mode == CanvasMode::Camera, canvas->Order()};
}

}  // namespace

CanvasSystem::CanvasSystem() {
    Graphics::AddPaintSource(*this);
}

CanvasSystem::~CanvasSystem() {
    Graphics::RemovePaintSource(*this);
}

CanvasSystem& CanvasSystem::Current() {
    return *Application::Get<CanvasSystem>();
}

// Sorts the member list itself and returns a view into it, so an `Add` or `Remove` during a walk
// would invalidate the span.
std::span<Canvas* const> CanvasSystem::SortedCanvases() {
    // The stable sort allocates, and the order seldom changes.
    if (!std::ranges::is_sorted(canvases, {}, Height)) std::ranges::stable_sort(canvases, {}, Height);
    return canvases;
}

void CanvasSystem::PrepareDrawing() {
    for (std::size_t i = 0; i < canvases.size(); ++i) {
        if (canvases[i]->Mode() == CanvasMode::Camera) canvases[i]->Fit();
    }
}

void CanvasSystem::PaintWorld(const Camera& camera, Painter& painter) {
    for (const Canvas* canvas : SortedCanvases()) {
        if (canvas->Mode() != CanvasMode::World || !camera.layers.Contains(canvas->Owner().Layer())) continue;
        painter.BeginGroup(canvas->Owner().Position());
        PaintCanvas(*canvas, painter, atlas);
    }
    for (const WorldText* text : worldTexts) {
        if (camera.layers.Contains(text->Owner().Layer())) text->PaintFor(camera, painter, atlas);
    }
}

void CanvasSystem::PaintOverCamera(const Camera& camera, Painter& painter) {
    for (const Canvas* canvas : SortedCanvases()) {
        // A camera canvas without a camera matches none here. It is painted only if its effective
        // mode is Overlay, in `PaintOverlay`.
        const bool isItsOwn = canvas->Mode() == CanvasMode::Camera && canvas->GetCamera() == &camera;
        if (isItsOwn) PaintCanvas(*canvas, painter, atlas);
    }
}

void CanvasSystem::PaintOverlay(Painter& painter) {
    for (const Canvas* canvas : SortedCanvases()) {
        if (canvas->EffectiveMode() == CanvasMode::Overlay) PaintCanvas(*canvas, painter, atlas);
    }
}

}  // namespace engine
