#include "engine/platform/platform_system.h"

#include <filesystem>
#include <stdexcept>

#include <fmt/core.h>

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

/// Refuses a data folder that holds a pipe, a socket or a device where the saves keep their files, before anything
/// opens one: reading a pipe waits for as long as nothing writes into it, and a save would replace it.
void RefuseOtherThanFiles(const Folder& folder) {
    std::error_code error;
    const std::string path = folder.ShortPathOf("").value_or(Paths::Data().string());
    for (const auto& entry : std::filesystem::directory_iterator(path, error)) {
        const std::filesystem::file_type type = entry.symlink_status(error).type();
        const char* kind = type == std::filesystem::file_type::fifo     ? "a named pipe"
                           : type == std::filesystem::file_type::socket ? "a socket"
                           : type == std::filesystem::file_type::block || type == std::filesystem::file_type::character
                               ? "a device"
                               : nullptr;
        if (kind) {
            throw std::runtime_error(fmt::format("The saved data '{}' is {}, where it must be a file of its own.",
                                                 (Paths::Data() / entry.path().filename()).string(), kind));
        }
    }
}

}  // namespace

PlatformSystem::PlatformSystem() : lock(Paths::Data()) {
    RefuseOtherThanFiles(*lock.Held());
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
