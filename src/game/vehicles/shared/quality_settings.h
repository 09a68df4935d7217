#pragma once

#include "engine/runtime/event.h"
#include "engine/runtime/ref.h"

namespace engine {
class PostProcessVolume;
}

/// What the scenery needs of the window that owns the quality setting.
class IQualitySettings {
public:
    static constexpr int LowQuality = 0;
    static constexpr int HighQuality = 1;

    virtual ~IQualitySettings() = default;

    /// High until the window has been initialized.
    virtual int GetCurrentQuality() const = 0;
    /// Applies the stored quality. Without a volume it takes the one tagged "GlobalVolume", and waits for that.
    virtual void SetQuality(engine::Ref<engine::PostProcessVolume> volume) = 0;

    /// With the quality, each time that it has been applied.
    engine::Event<int> OnChangeQuality;
};
