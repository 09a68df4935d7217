#pragma once

#include <memory>

#include "core/properties/smart_property.h"

/// The remote switches that shape the game. The last time scale and red-block switch are saved, so that the next start
/// has them before the remote values arrive.
class FireBaseWrapper {
public:
    /// Binds the saved values. It comes before everything else here.
    static void LoadData();

    /// The remote time scale if there is a usable one, else the saved one, else the engine's.
    static float GetTimeScale();
    static bool CheckIf_EnableRedBlocks();
    /// Whether enough runs were played for the camera button to show.
    static bool CheckIf_EnableCamerasButtons();

    /// Set once a remote time scale has been applied in this run of the application.
    static inline bool InitedTimeScale = false;
    static inline std::shared_ptr<Halvenir::SmartProperty<float>> last_timeScale;
    static inline std::shared_ptr<Halvenir::SmartProperty<bool>> last_enable_redBlocks;
};
