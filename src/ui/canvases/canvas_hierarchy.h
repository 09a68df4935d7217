#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/pools/object_pool.h"
#include "ui/canvases/canvas_utility.h"
#include "ui/windows/hierarchy.h"

namespace Halvenir::UI {

/// Keeps all windows on one canvas, and orders them as siblings.
class TransformHierarchy final : public Hierarchy {
public:
    TransformHierarchy(WindowEvents& events, const CanvasHome& home);

    void AssignWindow(Window& window) override;

private:
    void ArrangeWindows() override;

    WindowCanvas rootCanvas;
};

/// The spare canvases of one kind, and the one on which its hidden windows wait.
class CanvasObjectPool final : public BaseObjectPool<WindowCanvas> {
public:
    CanvasObjectPool(CanvasHome home, Configuration::CanvasConfiguration kind);

    const WindowCanvas& InactiveCanvas() const { return inactiveCanvas; }

private:
    WindowCanvas CreateElement() override;
    void DestroyElement(const WindowCanvas& element) override;
    void OnObjectReturned(const WindowCanvas& element) override;

    CanvasHome home;
    Configuration::CanvasConfiguration kind;
    WindowCanvas inactiveCanvas;
};

/// Gives each run of visible windows that share a kind of canvas one canvas of that kind.
class CanvasHierarchy final : public Hierarchy {
public:
    CanvasHierarchy(WindowEvents& events, const CanvasHome& home);

    void AssignWindow(Window& window) override;

private:
    struct SortedCanvas {
        CanvasObjectPool* pool = nullptr;
        WindowCanvas canvas;
        int windowCount = 0;
    };

    void ArrangeWindows() override;
    /// That of the main kind for a kind that is not defined.
    CanvasObjectPool& PoolOf(const Window& window);

    std::map<std::string, CanvasObjectPool> canvasPools;
    /// From the first drawn to the last.
    std::vector<SortedCanvas> canvases;
    int orderInLayerRelativeDistance;
};

}  // namespace Halvenir::UI
