#include <algorithm>

#include <fcntl.h>
#include <sys/stat.h>

#include "engine/platform/store_file.h"
#include "engine/runtime/log.h"

namespace engine::store_file {

namespace {

/// Replaces the file with one that holds every entry that still reads in the file and its log.
void Salvage(Store& store, const std::string& why) {
    if (store.database) store.database.CloseLeavingLog();
    const std::string name = store.FileName();
    store.values = SalvageEntries(store.folder.Read(name).value_or(""), store.folder.Read(name + "-wal").value_or(""),
                                  store.salvageCheck);
    const int kept = static_cast<int>(store.values.size());
    Replace(store, kept, false);
    Log::Error("The saved data could not be read ({}). It was set aside as '{}', and {} of its entries were kept.", why,
               store.damage.back().setAside.string(), kept);
}

/// Whether the folder holds a file that only a game which saved writes beside the store.
bool ShowsAPlayedGame(const Store& store) {
    return std::ranges::any_of(store.playedGameFiles, [&](const std::string& name) { return store.folder.Has(name); });
}

}  // namespace

/// Only what is found inside a file that opened is a reason to set it aside; a file that cannot be reached stays as it
/// is. A file that never held an entry, beside the files of a game that was played, is a save that went missing.
void LoadOrBeginAnew(Store& store) {
    FinishCutReplacement(store);
    struct stat file {};
    const bool hasFile = fstatat(store.folder.Descriptor(), store.FileName().c_str(), &file, AT_SYMLINK_NOFOLLOW) == 0;
    if (const char* damage = DamageInLog(store, file, hasFile)) return Salvage(store, damage);
    if (const char* damage = hasFile ? DamageInHeader(store, file) : nullptr) return Salvage(store, damage);
    store.database = Database(store.folder, store.file);
    bool isNew = false;
    try {
        isNew = Read(store);
    } catch (const DatabaseError& error) {
        if (!error.IsDamage()) throw;
        return Salvage(store, error.what());
    }
    const bool hasLostEntries = store.holdsEntries || (store.isUnmarked && !isNew && ShowsAPlayedGame(store));
    if (store.values.empty() && hasLostEntries) return Salvage(store, "its table has lost every entry");
    if (isNew && ShowsAPlayedGame(store)) {
        RecordDamage(store, {{}, 0, false});
        Log::Error("The saved data is missing beside the files of a game that was played, so a new game begins.");
    }
}

}  // namespace engine::store_file
