#include "engine/platform/platform_system.h"

#include <filesystem>

#include "engine/platform/background.h"
#include "engine/platform/key_value_store.h"
#include "engine/platform/paths.h"
#include "engine/runtime/time.h"

namespace engine {

namespace {

/// Removes what writes that a kill cut short left in the data folder. Under the lock no other copy is writing there.
void RemovePartialFiles(const Folder& folder) {
    std::error_code error;
    const std::string path = folder.ShortPathOf("").value_or(Paths::Data().string());
    for (const auto& entry : std::filesystem::directory_iterator(path, error)) {
        if (entry.path().filename().string().starts_with(AtomicFile::PartialPrefix)) {
            std::filesystem::remove(entry.path(), error);
        }
    }
}

}  // namespace

PlatformSystem::PlatformSystem() : lock(Paths::Data()) {
    RemovePartialFiles(*lock.Held());
    KeyValueStore::Open(Paths::Data() / StoreFileName);
    HoldDataFolder(lock.Held());
}

PlatformSystem::~PlatformSystem() {
    // The flush comes first, in case a thread is slow to stop and the player loses patience.
    KeyValueStore::Close();
    Background::StopAll();
    HoldDataFolder(nullptr);
}

void PlatformSystem::BeginFrame() {
    // Changes that could not be written wait in memory, so that once there is room again one flush lands them all.
    const double now = Time::RealNow();
    if (KeyValueStore::Trouble() != StoreTrouble::None && now < retryAt) return;
    if (KeyValueStore::Trouble() != StoreTrouble::None) KeyValueStore::Flush();
    retryAt = now + FlushRetrySeconds;
}

void PlatformSystem::OnPause(bool paused) {
    if (paused) KeyValueStore::Flush();
}

}  // namespace engine
