#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/salvage.h"

namespace engine {

/// Why changes are waiting in memory rather than on disk.
enum class StoreTrouble {
    None,
    /// The disk has no room for them.
    DiskFull,
    /// The file cannot be written for another reason.
    WriteFailed,
};

/// What the store found damaged in its file, and what it could keep of it.
struct StoreDamage {
    /// Where the damaged file and its log were set aside, so that nothing of them is lost; empty when there was no file
    /// to keep.
    std::filesystem::path setAside;
    /// The entries read back from the damaged file and its log into the new one.
    int entriesKept = 0;
    /// Whether the damage was found by a write rather than at open.
    bool foundWriting = false;
};

/// What a key holds.
enum class StoredKind { Nothing, Int, Float, String };

/// The player's persistent settings and saves: integers, floats and texts under text keys. For the main thread only.
///
/// Reads and writes go to memory; Flush puts them on disk. The application flushes when it is paused and when it ends.
/// A key holds one value, and reading it as another kind gives the fallback.
class KeyValueStore {
public:
    /// Loads the file, or creates it. One that cannot be read is renamed to "<name>.unreadable-N" and a new one begun.
    /// Throws when there can be no store at all.
    static void Open(const std::filesystem::path& file);

    /// Sets what a salvage asks of the entries that it read, before it keeps them. It holds for every later open.
    static void SetSalvageCheck(SalvageCheck check);
    /// Names files beside the store that only a game which saved writes. A store that never held an entry beside one of
    /// them is a save that went missing, and is told as damage of which nothing was kept. It holds for every later
    /// open.
    static void SetPlayedGameFiles(std::vector<std::string> names);

    /// Flushes, and forgets everything.
    static void Close();

    static int GetInt(std::string_view key, int fallback = 0);
    static float GetFloat(std::string_view key, float fallback = 0.0f);
    static std::string GetString(std::string_view key, std::string_view fallback = {});

    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string value);

    static bool HasKey(std::string_view key);
    /// Nothing for a key that is not there. A value stored as null reads as a float.
    static StoredKind KindOf(std::string_view key);
    static void DeleteKey(std::string_view key);

    /// Every key, sorted, but the store's own record of the damage yet to be told.
    static std::vector<std::string> Keys();

    /// Writes all changes in one transaction. After a failure the file is as it was and the changes wait for the next
    /// flush.
    static bool Flush();

    /// What the last flush ran into: None when it succeeded, or before the first.
    static StoreTrouble Trouble();

    /// The damage handled and not yet told, oldest first; empty when the file was sound. It is kept in the file itself,
    /// so that damage found just before the program ended is still there at the next start.
    static const std::vector<StoreDamage>& Damage();
    /// Once the damage has been told: it is forgotten, and that is written at once on its own, so that a kill before
    /// the next flush does not have it told again.
    static void ForgetDamage();
};

}  // namespace engine
