#include "ui/canvases/ui_config_node.h"

#include <algorithm>

#include "core/log.h"
#include "engine/content/content_node.h"

namespace Halvenir::UI::Configuration {

void CanvasConfiguration::Describe(engine::Type<CanvasConfiguration>& type) {
    type.Field("name", &CanvasConfiguration::name);
    // The canvas is scaled by the screen's size over these, so a size of none or less would leave nothing to tap.
    type.Field("referenceResolutionWidth", &CanvasConfiguration::referenceResolutionWidth)
        .Attribute(engine::NumberRange{1, 100'000});
    type.Field("referenceResolutionHeight", &CanvasConfiguration::referenceResolutionHeight)
        .Attribute(engine::NumberRange{1, 100'000});
    type.Field("renderMode", &CanvasConfiguration::renderMode);
    type.Field("screenMatchMode", &CanvasConfiguration::screenMatchMode);
    type.Field("matchWidthOrHeight", &CanvasConfiguration::matchWidthOrHeight);
    type.Field("graphicRaycaster", &CanvasConfiguration::graphicRaycaster);
    type.Field("planeDistance", &CanvasConfiguration::planeDistance);
}

void PredefinedWindowConfiguration::Describe(engine::Type<PredefinedWindowConfiguration>& type) {
    type.Field("windowTemplatePath", &PredefinedWindowConfiguration::windowTemplatePath);
}

void PredefinedWindowsConfiguration::Describe(engine::Type<PredefinedWindowsConfiguration>& type) {
    type.Field("preloadedWindowsTemplatesPaths", &PredefinedWindowsConfiguration::preloadedWindowsTemplatesPaths);
    type.Field("messageDialogTemplatePath", &PredefinedWindowsConfiguration::messageDialogTemplatePath);
    type.Field("loadingWindow", &PredefinedWindowsConfiguration::loadingWindow);
    type.Field("activityWindow", &PredefinedWindowsConfiguration::activityWindow);
}

void UIConfigNode::Describe(engine::Type<UIConfigNode>& type) {
    type.Base<ConfigNode>().Base<IVersionedConfigNode>();
    type.Field("version", &UIConfigNode::version);
    type.Field("uiLayer", &UIConfigNode::uiLayer);
    type.Field("instantiateAtPosition", &UIConfigNode::instantiateAtPosition);
    type.Field("cameraDepth", &UIConfigNode::cameraDepth);
    type.Field("enableCameraMsaa", &UIConfigNode::enableCameraMsaa);
    type.Field("predefinedWindowsConfiguration", &UIConfigNode::predefinedWindowsConfiguration);
    type.Field("lookForNewWindowsEvent", &UIConfigNode::lookForNewWindowsEvent);
    type.Field("resetWindowPositionAtInit", &UIConfigNode::resetWindowPositionAtInit);
    type.Field("enableBackWithSystemButton", &UIConfigNode::enableBackWithSystemButton);
    type.Field("enableBack", &UIConfigNode::enableBack);
    type.Field("standaloneBackKeyCode", &UIConfigNode::standaloneBackKeyCode);
    type.Field("mainCanvas", &UIConfigNode::mainCanvas);
    type.Field("useCanvasHierarchy", &UIConfigNode::useCanvasHierarchy);
    type.Field("alternativeCanvases", &UIConfigNode::alternativeCanvases);
    type.Field("orderInLayerRelativeDistance", &UIConfigNode::orderInLayerRelativeDistance);
    type.Field("disableInactiveCanvas", &UIConfigNode::disableInactiveCanvas);
    type.Field("safeAreaMode", &UIConfigNode::safeAreaMode);
    type.Field("safeAreaProportions", &UIConfigNode::safeAreaProportions);
    type.Field("safeAreaTriggerThreshold", &UIConfigNode::safeAreaTriggerThreshold);
    type.Field("maximumCanvasSafeAreaOffset", &UIConfigNode::maximumCanvasSafeAreaOffset);
    type.Field("matchShorterDimensionForSafeArea", &UIConfigNode::matchShorterDimensionForSafeArea);
    type.Field("safeAreaHorizontalBottomOffset", &UIConfigNode::safeAreaHorizontalBottomOffset);
    type.Field("safeAreaHorizontalBottomOffsetDevices", &UIConfigNode::safeAreaHorizontalBottomOffsetDevices);
}

bool UIConfigNode::UpgradeVersion() {
    if (version >= CurrentVersion) return false;
    version = CurrentVersion;
    PredefinedWindowsConfiguration& windows = predefinedWindowsConfiguration;
    std::vector<std::string>& paths = windows.preloadedWindowsTemplatesPaths;
    for (std::string* older : {&windows.activityWindow.windowTemplatePath, &windows.loadingWindow.windowTemplatePath,
                               &windows.messageDialogTemplatePath}) {
        if (!older->empty() && std::ranges::count(paths, *older) == 0) paths.push_back(*older);
        older->clear();
    }
    return true;
}

const CanvasConfiguration& UIConfigNode::CanvasNamed(const std::string& name) const {
    if (name.empty() || name == CanvasConfiguration::MainCanvasKey) return mainCanvas;
    const auto found = std::ranges::find(alternativeCanvases, name, &CanvasConfiguration::name);
    if (found != alternativeCanvases.end()) return *found;
    Log::WarningFormat("The canvas {0} is not defined in config. Using main canvas.", name);
    return mainCanvas;
}

}  // namespace Halvenir::UI::Configuration
