#include "ui/canvases/canvas_hierarchy.h"

#include "core/log.h"

namespace Halvenir::UI {

using Configuration::CanvasConfiguration;

namespace {

constexpr int CanvasesPerKind = 3;
constexpr int UnusedOrder = -1;

void MoveTo(Window& window, const WindowCanvas& canvas) {
    if (canvas.windowsRoot && window.Owner().Parent() != canvas.windowsRoot) {
        window.Owner().SetParent(canvas.windowsRoot, engine::Keep::LocalPose);
    }
}

}  // namespace

TransformHierarchy::TransformHierarchy(WindowEvents& events, const CanvasHome& home)
    : Hierarchy(events), rootCanvas(CanvasUtility::CreateCanvasFromConfig(home, home.node->mainCanvas)) {
    isShrankToSafeArea = rootCanvas.isShrank;
}

void TransformHierarchy::AssignWindow(Window& window) {
    if (!window.IsPoolOrigin()) MoveTo(window, rootCanvas);
}

void TransformHierarchy::ArrangeWindows() {
    int index = 0;
    for (const engine::Ref<Window>& window : visibleWindows) window->Owner().SetSiblingIndex(index++);
}

CanvasObjectPool::CanvasObjectPool(CanvasHome home, CanvasConfiguration kind)
    : home(std::move(home)), kind(std::move(kind)) {
    Populate(CanvasesPerKind);
    inactiveCanvas = Get();
    inactiveCanvas.canvas->SetCatchesPointer(false);
    inactiveCanvas.canvas->Owner().SetName(fmt::format("Canvas - {0}(inactive)", this->kind.name));
    inactiveCanvas.canvas->Owner().SetActive(!this->home.node->disableInactiveCanvas);
}

WindowCanvas CanvasObjectPool::CreateElement() {
    const WindowCanvas created = CanvasUtility::CreateCanvasFromConfig(home, kind);
    created.canvas->SetOrder(UnusedOrder);
    if (created.isShrank) created.canvas->Owner().SetName(created.canvas->Name() + " (Shrank)");
    return created;
}

void CanvasObjectPool::DestroyElement(const WindowCanvas& element) {
    if (element) element.canvas->Owner().Destroy();
}

void CanvasObjectPool::OnObjectReturned(const WindowCanvas& element) {
    if (element) element.canvas->SetOrder(UnusedOrder);
}

CanvasHierarchy::CanvasHierarchy(WindowEvents& events, const CanvasHome& home)
    : Hierarchy(events), orderInLayerRelativeDistance(home.node->orderInLayerRelativeDistance) {
    const auto main = canvasPools.try_emplace(CanvasConfiguration::MainCanvasKey, home, home.node->mainCanvas).first;
    isShrankToSafeArea = main->second.InactiveCanvas().isShrank;
    for (const CanvasConfiguration& kind : home.node->alternativeCanvases) {
        if (!canvasPools.try_emplace(kind.name, home, kind).second) {
            Log::ErrorFormat("There is a duplicate Canvas under '{0}' name in the Config Node.", kind.name);
        }
    }
}

void CanvasHierarchy::AssignWindow(Window& window) {
    const std::string& kind = window.AlternativeCanvas();
    if (!kind.empty() && !canvasPools.contains(kind)) {
        Log::WarningFormat("The canvas {0} can't be found. Make sure it is defined in config.", kind);
    }
    if (!window.UsesWindowPool()) MoveTo(window, PoolOf(window).InactiveCanvas());
}

void CanvasHierarchy::ArrangeWindows() {
    // Returned from the last to the first, the canvases come back in their old order, so most windows stay put.
    for (; !canvases.empty(); canvases.pop_back()) canvases.back().pool->Release(canvases.back().canvas);

    for (const engine::Ref<Window>& window : visibleWindows) {
        CanvasObjectPool& pool = PoolOf(*window);
        if (canvases.empty() || canvases.back().pool != &pool) {
            const int number = static_cast<int>(canvases.size());
            const WindowCanvas& taken = canvases.emplace_back(SortedCanvas{&pool, pool.Get()}).canvas;
            taken.canvas->SetOrder(number * orderInLayerRelativeDistance);
            taken.canvas->Owner().SetSiblingIndex(number + 1);
        }
        const int index = canvases.back().windowCount++;
        MoveTo(*window, canvases.back().canvas);
        window->Owner().SetSiblingIndex(index);
    }
}

CanvasObjectPool& CanvasHierarchy::PoolOf(const Window& window) {
    const auto found = canvasPools.find(window.AlternativeCanvas());
    return found != canvasPools.end() ? found->second : canvasPools.at(CanvasConfiguration::MainCanvasKey);
}

}  // namespace Halvenir::UI
