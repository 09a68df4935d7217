#include <fmt/core.h>

#include "engine/platform/store_file.h"
#include "engine/runtime/log.h"

namespace engine::store_file {

namespace {

/// Sets a file in which a write found damage aside, and puts a new one in its place with all the values in memory,
/// which are the newest. When that cannot be done, the damaged file is opened again, so that the next flush tries
/// once more, and a failure of the new file's writing is what the flush tells of.
bool BeginAnewAfter(Store& store, const DatabaseError& error) {
    const int entries = static_cast<int>(store.values.size());
    try {
        Replace(store, entries, true);
        Log::Error(
            "The saved data was found damaged by a write ({}). It was set aside as '{}', and the {} entries in "
            "memory went to a new file.",
            error.what(), store.damage.back().setAside.string(), entries);
        return true;
    } catch (const std::exception& failure) {
        Log::Error("The saved data that was found damaged could not be begun anew: {}.", failure.what());
        try {
            store.database = Database(store.folder, store.file);
            Configure(store);
        } catch (const std::exception&) {
            store.database = {};
        }
        // A full disk is the trouble to tell of, rather than the damage.
        if (dynamic_cast<const DatabaseError*>(&failure)) throw;
        return false;
    }
}

}  // namespace

void WriteChanges(Store& store) {
    store.Execute("BEGIN IMMEDIATE");
    const bool holdsEntries = !store.values.empty();
    const bool marks = holdsEntries != store.holdsEntries;
    if (marks) {
        store.Execute(fmt::format("PRAGMA user_version = {}", holdsEntries ? HoldsEntriesVersion : EmptiedVersion));
    }
    Statement replace(store.database, "INSERT OR REPLACE INTO entries VALUES (?, ?)");
    Statement remove(store.database, "DELETE FROM entries WHERE key = ?");
    for (const std::string& key : store.changedKeys) {
        const auto entry = store.values.find(key);
        Statement& statement = entry == store.values.end() ? remove : replace;
        statement.Bind(1, key);
        if (entry != store.values.end()) {
            std::visit([&](const auto& value) { statement.Bind(2, value); }, entry->second);
        }
        statement.Run();
    }
    store.Execute("COMMIT");
    store.holdsEntries = holdsEntries;
    store.isUnmarked = store.isUnmarked && !marks;
}

/// On a full disk the log is copied into the file and the writing done once more: then it overwrites the log from its
/// start rather than make it longer, and a save needs no more room than it took before.
void WriteInPlaceIfFull(Store& store, void (*write)(Store&)) {
    try {
        write(store);
    } catch (const DatabaseError& error) {
        store.database.RollBack();
        if (!error.IsDiskFull() || !store.database.CopyLog()) throw;
        try {
            write(store);
        } catch (const DatabaseError&) {
            store.database.RollBack();
            throw;
        }
    }
}

/// Logs a trouble when it begins or changes, so that retries on a full disk do not fill the log.
void SetTrouble(Store& store, StoreTrouble trouble, const DatabaseError* error) {
    if (trouble == store.trouble) return;
    if (error) {
        Log::Error("The saved data could not be written: {}.",
                   trouble == StoreTrouble::DiskFull ? "the disk is full" : error->what());
    } else {
        Log::Info("The saved data is written again.");
    }
    store.trouble = trouble;
}

/// Writes the changes, and where that finds the file damaged, writes them once more to a new one. A new file that is
/// damaged at once is a trouble to tell of.
void WriteChangesOrBeginAnew(Store& store) {
    try {
        WriteInPlaceIfFull(store, WriteChanges);
    } catch (const DatabaseError& error) {
        if (!error.IsDamage() || !BeginAnewAfter(store, error)) throw;
        WriteInPlaceIfFull(store, WriteChanges);
    }
}

}  // namespace engine::store_file
