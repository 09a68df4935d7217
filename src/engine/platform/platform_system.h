#pragma once

#include "engine/platform/files.h"
#include "engine/runtime/system.h"

namespace engine {

/// Holds the data folder and its key-value store for the life of the application, and sees its threads out.
class PlatformSystem : public System {
public:
    static constexpr std::string_view StoreFileName = "saves.db";
    /// Real seconds between two tries to write changes that the last flush could not.
    static constexpr double FlushRetrySeconds = 1;

    PlatformSystem();
    ~PlatformSystem() override;

private:
    void BeginFrame() override;
    void OnPause(bool paused) override;

    DataFolderLock lock;
    double retryAt = 0;
};

}  // namespace engine
