#pragma once

#include "engine/scene/component.h"

namespace Halvenir {

/// Tells plain objects what happens to the scene object that it sits on.
class FrameHookWatcher : public engine::Component {
public:
    engine::Event<> Destroyed;
    engine::Event<> Enabled;
    engine::Event<> Disabled;

private:
    void OnDestroy() override { Destroyed.Raise(); }
    void OnEnable() override { Enabled.Raise(); }
    void OnDisable() override { Disabled.Raise(); }
};

}  // namespace Halvenir
