#include "engine/platform/key_value_store.h"

#include <stdexcept>
#include <system_error>

#include <fmt/core.h>
#include <sqlite3.h>

#include "engine/platform/store_file.h"

namespace engine {

namespace store_file {

namespace {

/// Pages of the log past which a flush copies it into the file, so that the log is begun again. Each copy costs three
/// more syncs, and a save of the game fills about seven pages.
constexpr int LogPagesBeforeCopy = 32;
/// What the log is cut back to when one large save has made it longer.
constexpr int LogBytesKept = 256 << 10;

void CheckIntegrity(const Store& store) {
    Statement check(store.database, "PRAGMA quick_check(1)");
    if (!check.NextRow() || check.TextAt(0) != "ok") throw DatabaseError(SQLITE_CORRUPT);
}

/// The store's table, as the store made it. Without it, or with other columns, the file is another program's or lost
/// its saves.
void CheckLayout(const Store& store) {
    Statement columns(store.database, "SELECT name, lower(type), pk FROM pragma_table_info('entries')");
    std::vector<std::string> found;
    while (columns.NextRow())
        found.push_back(fmt::format("{} {} {}", columns.TextAt(0), columns.TextAt(1), columns.IntAt(2)));
    if (found != std::vector<std::string>{"key text 1", "value  0"}) throw DatabaseError(SQLITE_NOTADB);
}

bool HasTable(const Store& store) {
    Statement table(store.database, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'entries'");
    return table.NextRow();
}

int ReadPragma(const Store& store, const char* name) {
    Statement read(store.database, fmt::format("PRAGMA {}", name).c_str());
    return read.NextRow() ? read.IntAt(0) : 0;
}

}  // namespace

void Store::Set(std::string_view key, StoredValue value) {
    const auto [entry, isNew] = values.try_emplace(std::string(key));
    if (isNew || entry->second != value) {
        entry->second = std::move(value);
        changedKeys.emplace(key);
    }
}

/// Sets the connection up for the store, and refuses a file that SQLite could open only for reading.
void Configure(Store& store) {
    if (store.database.IsReadOnly()) throw DatabaseError(SQLITE_READONLY);
    // Only this process uses the file, so the log's index can live in memory rather than in a third file. With a
    // log a flush costs one sync, and a full sync means that it survives a power cut.
    store.Execute(
        fmt::format("PRAGMA locking_mode = EXCLUSIVE; PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;"
                    "PRAGMA wal_autocheckpoint = {}; PRAGMA journal_size_limit = {}",
                    LogPagesBeforeCopy, LogBytesKept));
}

/// Reads the file's entries into memory. Only a file that held nothing yet may lack the store's table, which is then
/// made: one of its first page alone, as a first start that was cut short before its first commit leaves it. A table
/// takes pages of its own, which stay in the file when it is dropped. Says whether the table was made.
bool Read(Store& store) {
    Configure(store);
    CheckIntegrity(store);
    const bool isNew = !HasTable(store);
    if (isNew) {
        if (ReadPragma(store, "page_count") > 1) throw DatabaseError(SQLITE_NOTADB);
        store.Execute("CREATE TABLE entries (key TEXT PRIMARY KEY, value)");
    }
    CheckLayout(store);
    const int version = ReadPragma(store, "user_version");
    store.holdsEntries = version == HoldsEntriesVersion;
    store.isUnmarked = version == 0;
    store.values.clear();
    Statement entries(store.database, "SELECT key, value FROM entries");
    while (entries.NextRow()) {
        // A key read twice is one that the key index no longer names, so that a write of it added a second row: the
        // file is damaged, and the salvage keeps the newer row.
        if (!store.values.emplace(entries.TextAt(0), entries.ValueAt(1)).second) throw DatabaseError(SQLITE_CORRUPT);
    }
    return isNew;
}

namespace {

/// Writes to the file and its log once, so that a start on a file that cannot take saves is refused at once.
void ProveWritable(Store& store) {
    store.Execute("BEGIN IMMEDIATE");
    store.Execute(fmt::format("PRAGMA user_version = {}", ReadPragma(store, "user_version")));
    store.Execute("COMMIT");
}

}  // namespace

}  // namespace store_file

using namespace store_file;

namespace {

/// The one store of the program.
Store store;
/// What every later open is given, since they are set before the first.
SalvageCheck salvageCheck;
std::vector<std::string> playedGameFiles;

}  // namespace

void KeyValueStore::Open(const std::filesystem::path& file) {
    Close();
    store.file = file;
    store.folder = Folder(file.parent_path());
    store.salvageCheck = salvageCheck;
    store.playedGameFiles = playedGameFiles;
    bool isLogNew = false;
    try {
        if (!store.folder.IsOpen()) throw std::system_error(errno, std::generic_category());
        RefuseOtherThanFiles(store);
        isLogNew = !HasLog(store);
        LoadOrBeginAnew(store);
        if (const std::string* untold = store.Find<std::string>(DamageKey)) store.damage = Decode(*untold);
        WriteInPlaceIfFull(store, ProveWritable);
        // A save found missing is written at once, so that it is still told after a kill.
        if (!store.changedKeys.empty()) WriteInPlaceIfFull(store, WriteChanges);
        store.changedKeys.clear();
    } catch (const std::exception& error) {
        // A damaged file that could not be replaced is left as it was found, so that the next start tries again.
        const std::string why = !store.folder.IsOpen()
                                    ? fmt::format("'{}' cannot be opened: {}", file.string(), error.what())
                                : dynamic_cast<const Refusal*>(&error) ? error.what()
                                                                       : WhyRefused(store, error);
        if (store.database) store.database.CloseLeavingLog();
        if (isLogNew) RemoveLogOfRefusedStart(store);
        store = {};
        throw std::runtime_error(fmt::format("The saved data {}.", why));
    }
}

void KeyValueStore::SetSalvageCheck(SalvageCheck check) {
    salvageCheck = std::move(check);
}

void KeyValueStore::SetPlayedGameFiles(std::vector<std::string> names) {
    playedGameFiles = std::move(names);
}

void KeyValueStore::Close() {
    if (store.database) Flush();
    store = {};
}

int KeyValueStore::GetInt(std::string_view key, int fallback) {
    const int* value = store.Find<int>(key);
    return value ? *value : fallback;
}

float KeyValueStore::GetFloat(std::string_view key, float fallback) {
    const float* value = store.Find<float>(key);
    return value ? *value : fallback;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view fallback) {
    const std::string* value = store.Find<std::string>(key);
    return value ? *value : std::string(fallback);
}

void KeyValueStore::SetInt(std::string_view key, int value) {
    store.Set(key, value);
}

void KeyValueStore::SetFloat(std::string_view key, float value) {
    store.Set(key, value);
}

void KeyValueStore::SetString(std::string_view key, std::string value) {
    store.Set(key, std::move(value));
}

bool KeyValueStore::HasKey(std::string_view key) {
    return store.values.contains(key);
}

StoredKind KeyValueStore::KindOf(std::string_view key) {
    const auto entry = store.values.find(key);
    if (entry == store.values.end()) return StoredKind::Nothing;
    constexpr StoredKind kinds[] = {StoredKind::Int, StoredKind::Float, StoredKind::String};
    return kinds[entry->second.index()];
}

void KeyValueStore::DeleteKey(std::string_view key) {
    if (const auto entry = store.values.find(key); entry != store.values.end()) {
        store.changedKeys.emplace(key);
        store.values.erase(entry);
    }
}

std::vector<std::string> KeyValueStore::Keys() {
    std::vector<std::string> keys;
    keys.reserve(store.values.size());
    for (const auto& [key, value] : store.values) {
        if (key != DamageKey) keys.push_back(key);
    }
    return keys;
}

bool KeyValueStore::Flush() {
    if (!store.database) return store.changedKeys.empty();
    if (!store.changedKeys.empty()) {
        try {
            WriteChangesOrBeginAnew(store);
        } catch (const DatabaseError& error) {
            if (error.IsDiskFull()) WriteForgottenDamageAlone(store);
            SetTrouble(store, error.IsDiskFull() ? StoreTrouble::DiskFull : StoreTrouble::WriteFailed, &error);
            return false;
        }
        store.changedKeys.clear();
    }
    SetTrouble(store, StoreTrouble::None, nullptr);
    return true;
}

StoreTrouble KeyValueStore::Trouble() {
    return store.trouble;
}

const std::vector<StoreDamage>& KeyValueStore::Damage() {
    return store.damage;
}

void KeyValueStore::ForgetDamage() {
    ForgetToldDamage(store);
}

}  // namespace engine
