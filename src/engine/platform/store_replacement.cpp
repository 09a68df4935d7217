#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <fmt/core.h>
#include <unistd.h>

#include "engine/platform/store_file.h"
#include "engine/runtime/log.h"

namespace engine::store_file {

namespace {

/// The name under which a replacement that is whole waits for the damaged file to be set aside as `setAside`. A start
/// that finds one finishes what a kill cut short.
std::string WaitingName(const std::string& setAside) {
    return setAside + ".new";
}

/// A name for the damaged file that neither it nor its log would overwrite anything under.
std::string SetAsideName(const Store& store) {
    std::string newName;
    int number = 0;
    do {
        newName = fmt::format("{}.unreadable-{}", store.FileName(), ++number);
    } while (store.folder.Has(newName) || store.folder.Has(newName + "-wal") || store.folder.Has(WaitingName(newName)));
    return newName;
}

/// Writes the entries into a new file, whole and on disk, under the name where it waits for the damaged file to be set
/// aside as `setAside`. Nothing of it is left when that fails.
void WriteReplacement(const Store& store, const StoredEntries& values, const std::string& setAside) {
    const std::string name = fmt::format("{}{}", AtomicFile::PartialPrefix, store.FileName());
    const int folder = store.folder.Descriptor();
    unlinkat(folder, name.c_str(), 0);
    try {
        {
            const Database replacement(store.folder, store.file.parent_path() / name);
            // A file that is thrown away when it fails needs no journal, so that it takes no more room than itself.
            // It holds the record of the damage at least.
            replacement.Execute(
                fmt::format("PRAGMA journal_mode = OFF; PRAGMA synchronous = FULL; PRAGMA user_version = {}; BEGIN;"
                            "CREATE TABLE entries (key TEXT PRIMARY KEY, value)",
                            HoldsEntriesVersion));
            Statement insert(replacement, "INSERT INTO entries VALUES (?, ?)");
            for (const auto& [key, value] : values) {
                insert.Bind(1, key);
                std::visit([&](const auto& each) { insert.Bind(2, each); }, value);
                insert.Run();
            }
            replacement.Execute("COMMIT");
        }
        if (renameat(folder, name.c_str(), folder, WaitingName(setAside).c_str()) != 0) {
            throw std::system_error(errno, std::generic_category(), "It cannot be set aside");
        }
        fsync(folder);
    } catch (...) {
        unlinkat(folder, name.c_str(), 0);
        throw;
    }
}

/// Renames the damaged file and its log to `setAside`, never to overwrite them, and the replacement that waits for
/// them to the file's name. When a step fails, the ones before it are undone, so that the next start finds the files
/// as they were.
void PutInPlace(const Store& store, const std::string& setAside) {
    const int folder = store.folder.Descriptor();
    const std::string name = store.FileName();
    const std::string replacement = WaitingName(setAside);
    const auto rename = [folder](const std::string& from, const std::string& to) {
        return renameat(folder, from.c_str(), folder, to.c_str()) == 0;
    };
    const auto fail = [&](int error) {
        unlinkat(folder, replacement.c_str(), 0);
        throw std::system_error(error, std::generic_category(), "It cannot be set aside");
    };
    // The log goes first: beside the new file it would be taken for that file's.
    const bool hasLog = rename(name + "-wal", setAside + "-wal");
    if (!hasLog && errno != ENOENT) fail(errno);
    const bool hasFile = rename(name, setAside);
    if (!hasFile && !(errno == ENOENT && hasLog)) {
        const int error = errno;
        if (hasLog) rename(setAside + "-wal", name + "-wal");
        fail(error);
    }
    if (!rename(replacement, name)) {
        const int error = errno;
        if (hasFile) rename(setAside, name);
        if (hasLog) rename(setAside + "-wal", name + "-wal");
        fail(error);
    }
    fsync(folder);
}

}  // namespace

/// Finishes a replacement that a kill cut short once it was whole: whatever still stands under the file's names is
/// the damaged file and its log that it was made of, and goes where its damage says.
void FinishCutReplacement(const Store& store) {
    const int folder = store.folder.Descriptor();
    const std::string name = store.FileName();
    const std::string prefix = name + ".unreadable-";
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(
             store.folder.ShortPathOf("").value_or(store.file.parent_path().string()), error)) {
        const std::string waiting = entry.path().filename().string();
        if (!waiting.starts_with(prefix) || !waiting.ends_with(".new")) continue;
        const std::string setAside = waiting.substr(0, waiting.size() - 4);
        for (const std::string suffix : {"-wal", ""}) {
            if (renameat(folder, (name + suffix).c_str(), folder, (setAside + suffix).c_str()) != 0 &&
                errno != ENOENT) {
                throw std::system_error(errno, std::generic_category(), "It cannot be set aside");
            }
        }
        if (renameat(folder, waiting.c_str(), folder, name.c_str()) != 0) {
            throw std::system_error(errno, std::generic_category(), "It cannot be put in place");
        }
        fsync(folder);
        Log::Info("A replacement of the saved data that was cut short is put in place of '{}'.",
                  store.PathOf(setAside));
        return;
    }
}

/// Puts a new file with the store's values and the damage in place of the damaged one, which is set aside with its
/// log, and reads it. Until the new file is whole on disk the damaged one stays where it was, and the store's values
/// and damage as they were.
void Replace(Store& store, int entriesKept, bool foundWriting) {
    if (store.database) store.database.CloseLeavingLog();
    const std::string newName = SetAsideName(store);
    const StoredEntries values = store.values;
    const std::vector<StoreDamage> damage = store.damage;
    const std::set<std::string, std::less<>> changedKeys = store.changedKeys;
    try {
        RecordDamage(store, {store.PathOf(newName), entriesKept, foundWriting});
        WriteReplacement(store, store.values, newName);
        PutInPlace(store, newName);
    } catch (...) {
        store.values = values;
        store.damage = damage;
        store.changedKeys = changedKeys;
        throw;
    }
    store.changedKeys.clear();
    store.database = Database(store.folder, store.file);
    Read(store);
}

}  // namespace engine::store_file
