#pragma once

#include <memory>

#include "ui/canvases/ui_config_node.h"

namespace Halvenir::UI {

/// Where the window manager's canvases are built.
struct CanvasHome {
    engine::Ref<engine::Object> root;
    engine::Ref<engine::Camera> camera;
    std::shared_ptr<const Configuration::UIConfigNode> node;
};

/// A canvas that holds windows.
struct WindowCanvas {
    engine::Ref<engine::Canvas> canvas;
    /// Its child "SafeArea", which is inset from the screen's edges.
    engine::Ref<engine::Object> windowsRoot;
    bool isShrank = false;

    explicit operator bool() const { return static_cast<bool>(canvas); }
    bool operator==(const WindowCanvas&) const = default;
};

namespace CanvasUtility {

WindowCanvas CreateCanvasFromConfig(const CanvasHome& home, const Configuration::CanvasConfiguration& kind);
/// A camera that draws only the UI layer, over the picture of those before it.
engine::Ref<engine::Camera> CreateUiCamera(const Configuration::UIConfigNode& node, engine::Ref<engine::Object> parent);

}  // namespace CanvasUtility

}  // namespace Halvenir::UI
