#include "engine/platform/key_value_store.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <map>
#include <set>
#include <stdexcept>
#include <system_error>

#include <fcntl.h>
#include <fmt/core.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/platform/database.h"
#include "engine/platform/salvage.h"
#include "engine/runtime/log.h"

namespace engine {

namespace {

/// Pages of the log past which a flush copies it into the file, so that the log is begun again. Each copy costs three
/// more syncs, and a save of the game fills about seven pages.
constexpr int LogPagesBeforeCopy = 32;
/// What the log is cut back to when one large save has made it longer.
constexpr int LogBytesKept = 256 << 10;

struct Store {
    std::filesystem::path file;
    Folder folder;
    Database database;
    StoredEntries values;
    std::set<std::string, std::less<>> changedKeys;
    StoreTrouble trouble = StoreTrouble::None;
    std::vector<StoreDamage> damage;
};

Store store;

std::string FileName() {
    return store.file.filename().string();
}

/// Under which the store keeps the damage that is yet to be told.
constexpr std::string_view DamageKey = "StoreDamage";

/// A line for each damage: whether a write found it, the entries kept, and where the file was set aside.
std::string Encode(const std::vector<StoreDamage>& damage) {
    std::string text;
    for (const StoreDamage& each : damage) {
        text += fmt::format("{} {} {}\n", each.foundWriting ? 1 : 0, each.entriesKept, each.setAside.string());
    }
    return text;
}

std::vector<StoreDamage> Decode(std::string_view text) {
    std::vector<StoreDamage> damage;
    while (!text.empty()) {
        const std::string_view line = text.substr(0, text.find('\n'));
        text.remove_prefix(std::min(text.size(), line.size() + 1));
        StoreDamage each;
        int foundWriting = 0;
        const char* end = line.data() + line.size();
        const auto [afterFlag, flagError] = std::from_chars(line.data(), end, foundWriting);
        if (flagError != std::errc() || afterFlag == end) continue;
        const auto [afterCount, countError] = std::from_chars(afterFlag + 1, end, each.entriesKept);
        if (countError != std::errc() || afterCount == end) continue;
        each.foundWriting = foundWriting != 0;
        each.setAside = std::string_view(afterCount + 1, end);
        damage.push_back(std::move(each));
    }
    return damage;
}

void Execute(const std::string& sql) {
    store.database.Execute(sql);
}

void CheckIntegrity() {
    Statement check(store.database, "PRAGMA quick_check(1)");
    if (!check.NextRow() || check.TextAt(0) != "ok") throw DatabaseError(SQLITE_CORRUPT);
}

/// A table of that name with other columns is another program's file.
void CheckLayout() {
    Statement columns(store.database, "SELECT name FROM pragma_table_info('entries')");
    std::vector<std::string> names;
    while (columns.NextRow()) names.push_back(columns.TextAt(0));
    if (names != std::vector<std::string>{"key", "value"}) throw DatabaseError(SQLITE_NOTADB);
}

void Read() {
    if (store.database.IsReadOnly()) throw DatabaseError(SQLITE_READONLY);
    // Only this process uses the file, so the log's index can live in memory rather than in a third file. With a
    // log a flush costs one sync, and a full sync means that it survives a power cut.
    Execute(
        fmt::format("PRAGMA locking_mode = EXCLUSIVE; PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;"
                    "PRAGMA wal_autocheckpoint = {}; PRAGMA journal_size_limit = {}",
                    LogPagesBeforeCopy, LogBytesKept));
    CheckIntegrity();
    Execute("CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY, value)");
    CheckLayout();
    Statement entries(store.database, "SELECT key, value FROM entries");
    while (entries.NextRow()) store.values.emplace(entries.TextAt(0), entries.ValueAt(1));
}

/// Writes to the file and its log once, so that a start on a file that cannot take saves is refused at once.
void ProveWritable() {
    Execute("BEGIN IMMEDIATE");
    const int version = [] {
        Statement read(store.database, "PRAGMA user_version");
        return read.NextRow() ? read.IntAt(0) : 0;
    }();
    Execute(fmt::format("PRAGMA user_version = {}", version));
    Execute("COMMIT");
}

/// What keeps the store from being used, naming the one of its files that the system refuses, if any.
std::string WhyRefused(const std::runtime_error& error) {
    const auto* databaseError = dynamic_cast<const DatabaseError*>(&error);
    if (databaseError && databaseError->IsDiskFull()) {
        return fmt::format("'{}' cannot be written: the disk is full", store.file.string());
    }
    for (const std::string suffix : {"", "-wal"}) {
        const std::string name = FileName() + suffix;
        for (const auto& [flags, deed] : {std::pair(O_RDONLY, "read"), std::pair(O_RDWR, "written")}) {
            const int descriptor = openat(store.folder.Descriptor(), name.c_str(), flags | O_NOFOLLOW | O_CLOEXEC);
            if (descriptor >= 0) {
                close(descriptor);
            } else if (errno == ELOOP) {
                return fmt::format("'{}{}' is a symbolic link, where it must be a file of its own", store.file.string(),
                                   suffix);
            } else if (errno != ENOENT) {
                return fmt::format("'{}{}' cannot be {}: {}", store.file.string(), suffix, deed, std::strerror(errno));
            }
        }
    }
    return fmt::format("'{}' cannot be opened: {}", store.file.string(), error.what());
}

/// Renames the file and its log, never to overwrite them, and gives the file's new name.
std::string SetAside() {
    const int folder = store.folder.Descriptor();
    const std::string name = FileName();
    std::string newName;
    int number = 0;
    do {
        newName = fmt::format("{}.unreadable-{}", name, ++number);
    } while (store.folder.Has(newName) || store.folder.Has(newName + "-wal"));

    // The log may hold the newest saves, so it goes along, and before closing the database could delete it.
    const bool hasLog = renameat(folder, (name + "-wal").c_str(), folder, (newName + "-wal").c_str()) == 0;
    if (store.database) store.database.CloseLeavingLog();
    if (renameat(folder, name.c_str(), folder, newName.c_str()) != 0 && !(errno == ENOENT && hasLog)) {
        throw std::system_error(errno, std::generic_category(), "It cannot be set aside");
    }
    return newName;
}

std::string PathOf(const std::string& name) {
    return (store.file.parent_path() / name).string();
}

void RecordDamage(StoreDamage damage);

/// Begins a new file, in which the store's values are written at the next flush.
void BeginNewFile(const std::string& setAside, int entriesKept, bool foundWriting) {
    store.database = Database(store.folder, store.file);
    Read();
    for (const auto& [key, value] : store.values) store.changedKeys.insert(key);
    RecordDamage({PathOf(setAside), entriesKept, foundWriting});
}

/// Sets the file aside and begins a new one with every entry that still reads in the file and its log.
void Salvage(const std::string& why) {
    const std::string newName = SetAside();
    store.values =
        SalvageEntries(store.folder.Read(newName).value_or(""), store.folder.Read(newName + "-wal").value_or(""));
    store.changedKeys.clear();
    Log::Error("The saved data could not be read ({}). It was set aside as '{}', and {} of its entries were kept.", why,
               PathOf(newName), store.values.size());
    BeginNewFile(newName, static_cast<int>(store.values.size()), false);
}

/// Damage that SQLite would mend in its own way, losing saves: a log beside an empty or missing file, which it takes
/// for a new database and so deletes the log, or commits in the log past a damaged frame, which it drops.
const char* DamageBeforeOpening() {
    const int folder = store.folder.Descriptor();
    const std::string name = FileName();
    struct stat log {};
    if (fstatat(folder, (name + "-wal").c_str(), &log, AT_SYMLINK_NOFOLLOW) != 0 || log.st_size == 0) return nullptr;
    struct stat file {};
    if (fstatat(folder, name.c_str(), &file, AT_SYMLINK_NOFOLLOW) != 0 ? errno == ENOENT : file.st_size == 0) {
        return "the file is empty beside its log";
    }
    const std::optional<std::string> frames = store.folder.Read(name + "-wal");
    return frames && HasDamagedFrames(*frames) ? "its log has damaged frames before later commits" : nullptr;
}

/// Only what is found inside an opened file is a reason to set it aside; a file that cannot be reached stays as it is.
void LoadOrBeginAnew() {
    if (const char* damage = DamageBeforeOpening()) return Salvage(damage);
    store.database = Database(store.folder, store.file);
    try {
        Read();
    } catch (const DatabaseError& error) {
        if (!error.IsDamage()) throw;
        Salvage(error.what());
    }
}

void WriteChanges() {
    Execute("BEGIN IMMEDIATE");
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
    Execute("COMMIT");
}

/// On a full disk the log is copied into the file and the writing done once more: then it overwrites the log from its
/// start rather than make it longer, and a save needs no more room than it took before.
void WriteInPlaceIfFull(void (*write)()) {
    try {
        write();
    } catch (const DatabaseError& error) {
        store.database.RollBack();
        if (!error.IsDiskFull() || !store.database.CopyLog()) throw;
        try {
            write();
        } catch (const DatabaseError&) {
            store.database.RollBack();
            throw;
        }
    }
}

template <class T>
const T* Find(std::string_view key) {
    const auto entry = store.values.find(key);
    return entry == store.values.end() ? nullptr : std::get_if<T>(&entry->second);
}

void Set(std::string_view key, StoredValue value) {
    const auto [entry, isNew] = store.values.try_emplace(std::string(key));
    if (isNew || entry->second != value) {
        entry->second = std::move(value);
        store.changedKeys.emplace(key);
    }
}

/// Adds to the damage yet to be told, in memory and in the file.
void RecordDamage(StoreDamage damage) {
    const std::string* untold = Find<std::string>(DamageKey);
    store.damage = Decode(untold ? *untold : "");
    store.damage.push_back(std::move(damage));
    Set(DamageKey, Encode(store.damage));
}

/// Logs a trouble when it begins or changes, so that retries on a full disk do not fill the log.
void SetTrouble(StoreTrouble trouble, const DatabaseError* error) {
    if (trouble == store.trouble) return;
    if (error) {
        Log::Error("The saved data could not be written: {}.",
                   trouble == StoreTrouble::DiskFull ? "the disk is full" : error->what());
    } else {
        Log::Info("The saved data is written again.");
    }
    store.trouble = trouble;
}

/// Sets a file in which a write found damage aside, and begins a new one with all the values in memory, which are the
/// newest.
bool BeginAnewAfter(const DatabaseError& error) {
    try {
        const std::string newName = SetAside();
        Log::Error(
            "The saved data was found damaged by a write ({}). It was set aside as '{}', and the {} entries in "
            "memory go to a new file.",
            error.what(), PathOf(newName), store.values.size());
        BeginNewFile(newName, static_cast<int>(store.values.size()), true);
        return true;
    } catch (const std::runtime_error& failure) {
        Log::Error("The saved data that was found damaged could not be begun anew: {}.", failure.what());
        return false;
    }
}

/// Writes the changes, and where that finds the file damaged, writes them once more to a new one. A new file that is
/// damaged at once is a trouble to tell of.
void WriteChangesOrBeginAnew() {
    try {
        WriteInPlaceIfFull(WriteChanges);
    } catch (const DatabaseError& error) {
        if (!error.IsDamage() || !BeginAnewAfter(error)) throw;
        WriteInPlaceIfFull(WriteChanges);
    }
}

}  // namespace

void KeyValueStore::Open(const std::filesystem::path& file) {
    Close();
    store.file = file;
    store.folder = Folder(file.parent_path());
    try {
        if (!store.folder.IsOpen()) throw std::system_error(errno, std::generic_category());
        LoadOrBeginAnew();
        if (const std::string* untold = Find<std::string>(DamageKey)) store.damage = Decode(*untold);
        WriteInPlaceIfFull(ProveWritable);
        // What was salvaged is on disk at once, as far as there is room for it.
        if (!store.damage.empty()) Flush();
    } catch (const std::runtime_error& error) {
        const std::string why = !store.folder.IsOpen()
                                    ? fmt::format("'{}' cannot be opened: {}", file.string(), error.what())
                                    : WhyRefused(error);
        store = {};
        throw std::runtime_error(fmt::format("The saved data {}.", why));
    }
}

void KeyValueStore::Close() {
    if (store.database) Flush();
    store = {};
}

int KeyValueStore::GetInt(std::string_view key, int fallback) {
    const int* value = Find<int>(key);
    return value ? *value : fallback;
}

float KeyValueStore::GetFloat(std::string_view key, float fallback) {
    const float* value = Find<float>(key);
    return value ? *value : fallback;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view fallback) {
    const std::string* value = Find<std::string>(key);
    return value ? *value : std::string(fallback);
}

void KeyValueStore::SetInt(std::string_view key, int value) {
    Set(key, value);
}

void KeyValueStore::SetFloat(std::string_view key, float value) {
    Set(key, value);
}

void KeyValueStore::SetString(std::string_view key, std::string value) {
    Set(key, std::move(value));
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
            WriteChangesOrBeginAnew();
        } catch (const DatabaseError& error) {
            SetTrouble(error.IsDiskFull() ? StoreTrouble::DiskFull : StoreTrouble::WriteFailed, &error);
            return false;
        }
        store.changedKeys.clear();
    }
    SetTrouble(StoreTrouble::None, nullptr);
    return true;
}

StoreTrouble KeyValueStore::Trouble() {
    return store.trouble;
}

const std::vector<StoreDamage>& KeyValueStore::Damage() {
    return store.damage;
}

void KeyValueStore::ForgetDamage() {
    store.damage.clear();
    DeleteKey(DamageKey);
}

}  // namespace engine
