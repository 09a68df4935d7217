#pragma once

#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <sys/stat.h>

#include "engine/platform/database.h"
#include "engine/platform/files.h"
#include "engine/platform/key_value_store.h"
#include "engine/platform/salvage.h"

// What the parts of the key-value store share: the open store, which each step takes, as it takes a connection, and
// the steps that each part takes for the others. For the store's own sources.

namespace engine::store_file {

/// The open store: its file, its values in memory, and what it was opened with.
struct Store {
    /// The name of the store's file in its folder.
    std::string FileName() const { return file.filename().string(); }
    /// A file beside the store's, by its name.
    std::string PathOf(const std::string& name) const { return (file.parent_path() / name).string(); }
    void Execute(const std::string& sql) const { database.Execute(sql); }

    template <class T>
    const T* Find(std::string_view key) const {
        const auto entry = values.find(key);
        return entry == values.end() ? nullptr : std::get_if<T>(&entry->second);
    }

    /// Sets a value in memory, to be written by the next flush.
    void Set(std::string_view key, StoredValue value);

    std::filesystem::path file;
    Folder folder;
    Database database;
    StoredEntries values;
    std::set<std::string, std::less<>> changedKeys;
    StoreTrouble trouble = StoreTrouble::None;
    std::vector<StoreDamage> damage;
    /// Whether the file says that it holds entries.
    bool holdsEntries = false;
    /// Whether the file says nothing of its entries, as a new one and one of a build before the mark.
    bool isUnmarked = false;
    /// What a salvage asks of the entries that it read, and the files that only a game which saved writes beside the
    /// store, as the store was opened with them.
    SalvageCheck salvageCheck;
    std::vector<std::string> playedGameFiles;
};

/// The header's version for the application's own use, which the store sets while its file holds entries: a table
/// that is empty under it has lost them, where one that never held any, or that the store emptied itself, as a reset
/// does, is a game yet to be played.
constexpr int HoldsEntriesVersion = 1;
/// The version that the store sets when it empties the table itself. A table that is empty under 0 beside the files of
/// a game that was played has lost its entries too, since a build before the mark left it at 0.
constexpr int EmptiedVersion = 2;

/// Under which the store keeps the damage that is yet to be told.
constexpr std::string_view DamageKey = "StoreDamage";

/// Sets the connection up for the store, and refuses a file that SQLite could open only for reading.
void Configure(Store& store);
/// Reads the file's entries into memory; says whether the store's table had to be made.
bool Read(Store& store);

// The refusals of what cannot be a file of the store.

/// A refusal that says all there is to say of itself.
struct Refusal : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// Refuses a file of the save that is no plain file of its own, before anything opens it.
void RefuseOtherThanFiles(const Store& store);
/// What keeps the store from being used, naming the one of its files that the system refuses, if any.
std::string WhyRefused(const Store& store, const std::exception& error);
/// Whether the folder holds a log of the store with anything in it.
bool HasLog(const Store& store);
/// Removes the log that a refused start began where there was none, so that the start leaves the files as they were.
void RemoveLogOfRefusedStart(const Store& store);

// The checks of the log and the header before SQLite opens the file: each names the damage found, or is null.

const char* DamageInLog(const Store& store, const struct stat& file, bool hasFile);
const char* DamageInHeader(const Store& store, const struct stat& file);

// The opening.

/// Loads the file, salvaging it where it is damaged, or begins a new game.
void LoadOrBeginAnew(Store& store);

// The replacement of a damaged file.

/// Finishes a replacement that a kill cut short once it was whole.
void FinishCutReplacement(const Store& store);
/// Puts a new file with the store's values and the damage in place of the damaged one, which is set aside with its
/// log, and reads it.
void Replace(Store& store, int entriesKept, bool foundWriting);

// The flush.

void WriteChanges(Store& store);
/// Runs the write, and once more after the log is copied into the file when the disk is full.
void WriteInPlaceIfFull(Store& store, void (*write)(Store&));
/// Writes the changes, and where that finds the file damaged, writes them once more to a new one.
void WriteChangesOrBeginAnew(Store& store);
/// Logs a trouble when it begins or changes.
void SetTrouble(Store& store, StoreTrouble trouble, const DatabaseError* error);

// The record of the damage yet to be told.

std::vector<StoreDamage> Decode(std::string_view text);
/// Adds to the damage yet to be told, in memory, and in the file with the next write.
void RecordDamage(Store& store, StoreDamage damage);
/// Forgets the damage that was told, and writes that at once on its own.
void ForgetToldDamage(Store& store);
/// Writes the forgetting of the damage that was told on its own, so that the next start does not tell it again, where
/// it waits to be written; where that fails too, it waits with the other changes.
void WriteForgottenDamageAlone(Store& store);

}  // namespace engine::store_file
