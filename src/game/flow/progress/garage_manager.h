#pragma once

#include "engine/scene/component.h"

namespace engine {
class Camera;
}

namespace Halvenir::UI {
class Window;
}

namespace Managers {

/// The garage's stage. Its object is active, with the player's car on it, only while the garage window shows.
class GarageManager : public engine::Component {
public:
    static void Describe(engine::Type<GarageManager>& type);

    static inline engine::Ref<GarageManager> Instance;

    /// Swaps the main camera for the garage's, or back.
    void SetupGarageCamera(bool active);
    void SetActive(bool active) { Owner().SetActive(active); }

private:
    void OnCreate() override { Instance = this; }
    void OnFirstFrame() override;
    void OnActiveStateChanged();
    void OnGarageWindowWillShow(Halvenir::UI::Window& window);
    void OnGarageWindowWillHide(Halvenir::UI::Window& window);

    /// The state from which on it follows the windows; any, when empty.
    std::string initializeOnState;
    engine::Ref<engine::Camera> garageCamera;
    engine::Ref<engine::Object> garageSlot;
    std::string garageWindowKey;
    /// The main camera while it is switched off, when it cannot be looked up.
    engine::Ref<engine::Camera> replacedCamera;
    bool isInitialized = false;
};

}  // namespace Managers
