#pragma once

#include "game/screens/hub/hud_manager.h"

/// A part of the screen that is no window.
class Panel : public engine::Component {
public:
    static void Describe(engine::Type<Panel>& type);

    virtual void ShowPanel(bool state) { Owner().SetActive(state); }

private:
    PanelsType panelType = PanelsType::Start;
};

namespace UI {

/// Gives the canvas on or above its object the reference size of the configuration's main canvas.
class FixCanvasScaler final : public engine::Component {
private:
    void OnFirstFrame() override;
};

}  // namespace UI
