#pragma once

#include "engine/scene/component.h"

namespace engine {
class Text;
}

/// The HUD's lap counter. It shows in levels of several laps that the last finish does not win.
class LapsElement : public engine::Component {
public:
    static void Describe(engine::Type<LapsElement>& type);

    void OnLevelLoad();
    void OnLevelUnLoad();
    void UpdateLap();

private:
    engine::Ref<engine::Object> holder;
    engine::Ref<engine::Text> lapText;
};

/// Where one stage of a staged display begins.
struct StartStage {
    static void Describe(engine::Type<StartStage>& type);

    std::string name;
    float valueToStart = 0;
    float percentToStart = 0;
};

/// Switches its object off in the first frame.
class DisableObj : public engine::Component {
private:
    void OnFirstFrame() override { Owner().SetActive(false); }
};
