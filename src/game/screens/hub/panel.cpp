/*
 * Exposes a panel's type and its show action to the engine, and fits a parent canvas to the
 * configured reference resolution on the first frame.
 */
#include "game/screens/hub/panel.h"

#include "core/config/config.h"
#include "core/core.h"
#include "ui/canvases/ui_config_node.h"

void Panel::Describe(engine::Type<Panel>& type) {
    type.Field("panelType", &Panel::panelType);
    type.Method("ShowPanel", &Panel::ShowPanel);
}

void UI::FixCanvasScaler::OnFirstFrame() {
    using Halvenir::UI::Configuration::UIConfigNode;
    const auto canvas = Owner().GetInParents<engine::Canvas>();
    if (!canvas) return;
    const auto node = Core::Config()->GetConfigNode<UIConfigNode>(UIConfigNode::ConfigKey);
    // Works on a copy, so only the reference size changes and the canvas's other scaling settings
    // are written back as they were.
    engine::CanvasScaler scaler = canvas->Scaler();
    scaler.referenceSize = {node->mainCanvas.referenceResolutionWidth, node->mainCanvas.referenceResolutionHeight};
    canvas->SetScaler(scaler);
}
