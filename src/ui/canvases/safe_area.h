#pragma once

#include <string>

#include "ui/canvases/ui_config_node.h"

namespace Halvenir::UI {

/// How a kind of canvas is scaled to the screen, and how far its windows keep from the edges.
struct SafeAreaLayout {
    engine::Vec2 referenceResolution;
    float matchWidthOrHeight = 0;
    /// In canvas units.
    engine::Margins insets = {};
    bool isShrank = false;
};

/// For the screen as it is now.
SafeAreaLayout CalculateSafeArea(const Configuration::CanvasConfiguration& canvas,
                                 const Configuration::UIConfigNode& node);

/// Stretches a part of a window, such as its background, back out to the screen's edges.
class SafeAreaStretch : public engine::Component {
public:
    static void Describe(engine::Type<SafeAreaStretch>& type);

    /// Called when the window is registered.
    void Apply(const std::string& canvasName, bool isShrankToSafeArea);

private:
    /// Hides the seam that rounding could leave.
    bool alwaysAddSmallPadding = true;
    float smallPadding = 2;
    bool stretchToTheLeft = true;
    bool stretchToTheBottom = true;
    bool stretchToTheRight = true;
    bool stretchToTheTop = true;
};

}  // namespace Halvenir::UI
