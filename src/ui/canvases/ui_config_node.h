#pragma once

#include <string>
#include <vector>

#include "core/config/config_node.h"
#include "engine/canvas/canvas.h"

namespace Halvenir::UI::Configuration {

/// One kind of canvas that windows can live on.
struct CanvasConfiguration {
    static constexpr const char* MainCanvasKey = "main";

    static void Describe(engine::Type<CanvasConfiguration>& type);

    std::string name = {};
    float referenceResolutionWidth = 1920;
    float referenceResolutionHeight = 1080;
    engine::CanvasMode renderMode = engine::CanvasMode::Camera;
    engine::ScreenMatch screenMatchMode = engine::ScreenMatch::WidthOrHeight;
    float matchWidthOrHeight = 1;
    /// Whether the canvas catches the pointer.
    bool graphicRaycaster = true;
    int planeDistance = 0;
};

/// How the windows are kept clear of the screen's edges.
enum class SafeAreaMode {
    /// A screen longer than the reference gets the excess as insets.
    CanvasConfiguration,
    /// The screen's own safe area, with one canvas unit to a pixel.
    ScreenSafeArea,
    Disabled,
    /// The screen's own safe area, scaled to the reference.
    Hybrid,
};

/// When the window manager looks for the windows of scenes.
enum class StateEvent { StateChange, SceneLoad, StateLoad };

/// The older way to name one predefined window.
struct PredefinedWindowConfiguration {
    static void Describe(engine::Type<PredefinedWindowConfiguration>& type);

    std::string windowTemplatePath;
};

struct PredefinedWindowsConfiguration {
    static void Describe(engine::Type<PredefinedWindowsConfiguration>& type);

    /// Loaded and registered in this order when the window manager starts.
    std::vector<std::string> preloadedWindowsTemplatesPaths = {"UI/PredefinedWindows/ActivityWindow",
                                                               "UI/PredefinedWindows/LoadingWindow",
                                                               "UI/PredefinedWindows/MessageDialog"};

    // Version 1 had these three, which the upgrade moves into the list.
    std::string messageDialogTemplatePath;
    PredefinedWindowConfiguration loadingWindow;
    PredefinedWindowConfiguration activityWindow;
};

/// The node "UI".
class UIConfigNode final : public Config::ConfigNode, public Config::IVersionedConfigNode {
public:
    static constexpr const char* ConfigKey = "UI";
    static constexpr int CurrentVersion = 2;
    static constexpr int EscapeKeyCode = 27;

    static void Describe(engine::Type<UIConfigNode>& type);

    std::string Key() const override { return ConfigKey; }
    void OnDeserialization() override { mainCanvas.name = CanvasConfiguration::MainCanvasKey; }
    bool UpgradeVersion() override;

    /// The main kind for an empty name, and with a warning for an unknown one.
    const CanvasConfiguration& CanvasNamed(const std::string& name) const;

    int version = 1;
    int uiLayer = 5;
    engine::Vec3 instantiateAtPosition;
    int cameraDepth = 10;
    bool enableCameraMsaa = false;

    PredefinedWindowsConfiguration predefinedWindowsConfiguration;
    StateEvent lookForNewWindowsEvent = StateEvent::StateChange;
    bool resetWindowPositionAtInit = true;

    /// The back key of phones, and that of other platforms with its ASCII code.
    bool enableBackWithSystemButton = true;
    bool enableBack = true;
    int standaloneBackKeyCode = EscapeKeyCode;

    CanvasConfiguration mainCanvas{CanvasConfiguration::MainCanvasKey};
    /// Whether windows may use the alternative canvases. If not, all share one main canvas.
    bool useCanvasHierarchy = false;
    std::vector<CanvasConfiguration> alternativeCanvases;
    int orderInLayerRelativeDistance = 10;
    bool disableInactiveCanvas = false;

    SafeAreaMode safeAreaMode = SafeAreaMode::CanvasConfiguration;
    // The rest is for the mode `CanvasConfiguration`.
    /// The share of the excess that goes to the top or the left.
    float safeAreaProportions = 0.5f;
    float safeAreaTriggerThreshold = 0.001f;
    /// Caps each inset when above 0.
    int maximumCanvasSafeAreaOffset = 0;
    bool matchShorterDimensionForSafeArea = false;
    /// Room for a home bar below a landscape canvas, on these models.
    float safeAreaHorizontalBottomOffset = 134;
    std::vector<std::string> safeAreaHorizontalBottomOffsetDevices = {"iPhone10,3", "iPhone10,6", "iPhone11,2",
                                                                      "iPhone11,4", "iPhone11,6", "iPhone11,8"};
};

}  // namespace Halvenir::UI::Configuration
