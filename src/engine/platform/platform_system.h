#pragma once

#include "engine/platform/files.h"
#include "engine/runtime/system.h"

namespace engine {

/// Holds the data folder and its key-value store for the life of the application, and sees its threads out.
class PlatformSystem : public System {
public:
    static constexpr std::string_view StoreFileName = "saves.db";

    PlatformSystem();
    ~PlatformSystem() override;

private:
    void OnPause(bool paused) override;

    DataFolderLock lock;
};

}  // namespace engine
