#pragma once

#include <vector>

#include "engine/math/color.h"
#include "engine/scene/component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

/// The developers' panel: a speed read-out and a few cheats. The space bar starts a run from the plain start screen.
class TestsButtons final : public engine::Component {
public:
    static void Describe(engine::Type<TestsButtons>& type);

    void StartLevel();
    void ToggleSlowMotion(bool state);
    /// Folds the panel away, or brings it back.
    void SetVisibleUI();
    void PlayerHealUp();
    void HealBots();
    /// It writes the label, and leaves the time scale alone.
    void OnValueChanged_TimeScale(float value);

private:
    void OnFrame() override;

    /// May be left out.
    engine::Ref<engine::Text> speedText;
    bool visibleUI = false;
    std::vector<engine::Ref<engine::Image>> images;
    engine::Ref<engine::Object> buttons;
    engine::Color transparentColor;
    engine::Color whiteColor;
    engine::Ref<engine::Text> textTimeScale;
};
