#pragma once

#include "engine/runtime/ref.h"

namespace engine {

/// A part of the engine that works once per frame for all its components: physics, drawing, sound, input.
/// Systems are made before the first scene and destroyed, last first, after the last object.
class System : public Tracked {
public:
    /// Gathers input and whatever other threads have finished.
    virtual void BeginFrame() {}
    /// Before the step hooks of each physics step.
    virtual void BeginStep() {}
    /// After the step hooks: simulates, then reports triggers and contacts.
    virtual void Simulate() {}
    /// Once per frame after its physics steps, even when there were none.
    virtual void EndSteps() {}
    /// After the late hooks, when everything has its final place.
    virtual void PrepareDrawing() {}
    virtual void Draw() {}
    /// After the application's components were told that it is paused or resumed.
    virtual void OnPause(bool /*paused*/) {}
};

}  // namespace engine
