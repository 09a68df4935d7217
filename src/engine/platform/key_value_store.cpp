#include "engine/platform/key_value_store.h"

#include <algorithm>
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
    /// Whether the file says that it holds entries.
    bool holdsEntries = false;
};

Store store;
/// Outlive each store, since they are set before the first opens.
SalvageCheck salvageCheck;
std::vector<std::string> playedGameFiles;

/// The header's version for the application's own use, which the store sets while its file holds entries: a table
/// that is empty under it has lost them, where one that never held any, or that the store emptied itself, as a reset
/// does, is a game yet to be played.
constexpr int HoldsEntriesVersion = 1;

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

/// The store's table, as the store made it. Without it, or with other columns, the file is another program's or lost
/// its saves.
void CheckLayout() {
    Statement columns(store.database, "SELECT name, lower(type), pk FROM pragma_table_info('entries')");
    std::vector<std::string> found;
    while (columns.NextRow())
        found.push_back(fmt::format("{} {} {}", columns.TextAt(0), columns.TextAt(1), columns.IntAt(2)));
    if (found != std::vector<std::string>{"key text 1", "value  0"}) throw DatabaseError(SQLITE_NOTADB);
}

/// Sets the connection up for the store, and refuses a file that SQLite could open only for reading.
void Configure() {
    if (store.database.IsReadOnly()) throw DatabaseError(SQLITE_READONLY);
    // Only this process uses the file, so the log's index can live in memory rather than in a third file. With a
    // log a flush costs one sync, and a full sync means that it survives a power cut.
    Execute(
        fmt::format("PRAGMA locking_mode = EXCLUSIVE; PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;"
                    "PRAGMA wal_autocheckpoint = {}; PRAGMA journal_size_limit = {}",
                    LogPagesBeforeCopy, LogBytesKept));
}

bool HasTable() {
    Statement table(store.database, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'entries'");
    return table.NextRow();
}

int ReadPragma(const char* name) {
    Statement read(store.database, fmt::format("PRAGMA {}", name).c_str());
    return read.NextRow() ? read.IntAt(0) : 0;
}

/// Reads the file's entries into memory. Only a file that held nothing yet may lack the store's table, which is then
/// made: one of its first page alone, as a first start that was cut short before its first commit leaves it. A table
/// takes pages of its own, which stay in the file when it is dropped. Says whether the table was made.
bool Read() {
    Configure();
    CheckIntegrity();
    const bool isNew = !HasTable();
    if (isNew) {
        if (ReadPragma("page_count") > 1) throw DatabaseError(SQLITE_NOTADB);
        Execute("CREATE TABLE entries (key TEXT PRIMARY KEY, value)");
    }
    CheckLayout();
    store.holdsEntries = ReadPragma("user_version") == HoldsEntriesVersion;
    store.values.clear();
    Statement entries(store.database, "SELECT key, value FROM entries");
    while (entries.NextRow()) store.values.emplace(entries.TextAt(0), entries.ValueAt(1));
    return isNew;
}

/// Writes to the file and its log once, so that a start on a file that cannot take saves is refused at once.
void ProveWritable() {
    Execute("BEGIN IMMEDIATE");
    Execute(fmt::format("PRAGMA user_version = {}", ReadPragma("user_version")));
    Execute("COMMIT");
}

/// A refusal that says all there is to say of itself.
struct Refusal : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// Refuses a file of the save that is no plain file of its own, before anything opens it: SQLite would wait on a pipe
/// for as long as nothing writes into it, and a set-aside would act on a link beside a file that lives elsewhere.
void RefuseOtherThanFiles() {
    for (const std::string suffix : {"", "-wal", "-shm"}) {
        struct stat status {};
        if (fstatat(store.folder.Descriptor(), (FileName() + suffix).c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 ||
            S_ISREG(status.st_mode)) {
            continue;
        }
        const char* kind = S_ISLNK(status.st_mode)    ? "a symbolic link"
                           : S_ISFIFO(status.st_mode) ? "a named pipe"
                           : S_ISDIR(status.st_mode)  ? "a folder"
                           : S_ISSOCK(status.st_mode) ? "a socket"
                                                      : "a device";
        throw Refusal(
            fmt::format("'{}{}' is {}, where it must be a file of its own", store.file.string(), suffix, kind));
    }
}

/// What keeps the store from being used, naming the one of its files that the system refuses, if any.
std::string WhyRefused(const std::exception& error) {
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

std::string PathOf(const std::string& name) {
    return (store.file.parent_path() / name).string();
}

/// The name under which a replacement that is whole waits for the damaged file to be set aside as `setAside`. A start
/// that finds one finishes what a kill cut short.
std::string WaitingName(const std::string& setAside) {
    return setAside + ".new";
}

/// A name for the damaged file that neither it nor its log would overwrite anything under.
std::string SetAsideName() {
    std::string newName;
    int number = 0;
    do {
        newName = fmt::format("{}.unreadable-{}", FileName(), ++number);
    } while (store.folder.Has(newName) || store.folder.Has(newName + "-wal") || store.folder.Has(WaitingName(newName)));
    return newName;
}

/// Writes the entries into a new file, whole and on disk, under the name where it waits for the damaged file to be set
/// aside as `setAside`. Nothing of it is left when that fails.
void WriteReplacement(const StoredEntries& values, const std::string& setAside) {
    const std::string name = fmt::format("{}{}", AtomicFile::PartialPrefix, FileName());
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
void PutInPlace(const std::string& setAside) {
    const int folder = store.folder.Descriptor();
    const std::string name = FileName();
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

/// Finishes a replacement that a kill cut short once it was whole: whatever still stands under the file's names is
/// the damaged file and its log that it was made of, and goes where its damage says.
void FinishCutReplacement() {
    const int folder = store.folder.Descriptor();
    const std::string name = FileName();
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
        Log::Info("A replacement of the saved data that was cut short is put in place of '{}'.", PathOf(setAside));
        return;
    }
}

void RecordDamage(StoreDamage damage);

/// Puts a new file with the store's values and the damage in place of the damaged one, which is set aside with its
/// log, and reads it. Until the new file is whole on disk the damaged one stays where it was, and the store's values
/// and damage as they were.
void Replace(int entriesKept, bool foundWriting) {
    if (store.database) store.database.CloseLeavingLog();
    const std::string newName = SetAsideName();
    const StoredEntries values = store.values;
    const std::vector<StoreDamage> damage = store.damage;
    const std::set<std::string, std::less<>> changedKeys = store.changedKeys;
    try {
        RecordDamage({PathOf(newName), entriesKept, foundWriting});
        WriteReplacement(store.values, newName);
        PutInPlace(newName);
    } catch (...) {
        store.values = values;
        store.damage = damage;
        store.changedKeys = changedKeys;
        throw;
    }
    store.changedKeys.clear();
    store.database = Database(store.folder, store.file);
    Read();
}

/// Replaces the file with one that holds every entry that still reads in the file and its log.
void Salvage(const std::string& why) {
    if (store.database) store.database.CloseLeavingLog();
    const std::string name = FileName();
    store.values = SalvageEntries(store.folder.Read(name).value_or(""), store.folder.Read(name + "-wal").value_or(""),
                                  salvageCheck);
    const int kept = static_cast<int>(store.values.size());
    Replace(kept, false);
    Log::Error("The saved data could not be read ({}). It was set aside as '{}', and {} of its entries were kept.", why,
               store.damage.back().setAside.string(), kept);
}

/// The first bytes of a file in the folder, or fewer where it is shorter.
std::string Head(const std::string& name, std::size_t count) {
    std::string bytes(count, '\0');
    const int descriptor = openat(store.folder.Descriptor(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0) return {};
    const ssize_t read = pread(descriptor, bytes.data(), count, 0);
    close(descriptor);
    bytes.resize(read > 0 ? static_cast<std::size_t>(read) : 0);
    return bytes;
}

/// Damage that SQLite would mend in its own way, losing saves: a log beside an empty or missing file, which it takes
/// for a new database and so deletes the log, or commits in the log that it drops, after a damaged header or frame.
const char* DamageInLog(const struct stat& file, bool hasFile) {
    const int folder = store.folder.Descriptor();
    const std::string name = FileName();
    struct stat log {};
    if (fstatat(folder, (name + "-wal").c_str(), &log, AT_SYMLINK_NOFOLLOW) != 0 || log.st_size == 0) return nullptr;
    if (!hasFile || file.st_size == 0) return "the file is empty beside its log";
    const std::optional<std::string> frames = store.folder.Read(name + "-wal");
    switch (frames ? FindLogDamage(*frames, Head(name, 100)) : LogDamage::None) {
        case LogDamage::Header: return "its log's header is damaged";
        case LogDamage::Frames: return "its log has damaged frames before later commits";
        case LogDamage::None: return nullptr;
    }
    return nullptr;
}

/// Damage of the file's header that SQLite calls no damage, but stops at: a file cut short within its first page,
/// which it takes for one to begin anew, a version to write that it does not know, which it opens only to read, and a
/// schema format that it does not know.
const char* DamageInHeader(const struct stat& file) {
    const std::string fileHeader = Head(FileName(), 100);
    if (file.st_size == 0 || !fileHeader.starts_with(std::string_view("SQLite format 3\0", 16))) return nullptr;
    const auto fileByte = [&](std::size_t at) { return static_cast<std::uint8_t>(fileHeader[at]); };
    const std::uint32_t pageSize = fileHeader.size() < 18 ? 0 : (fileByte(16) << 8 | fileByte(17));
    if (fileHeader.size() < 100 || file.st_size < (pageSize == 1 ? 65536 : pageSize)) {
        return "the file is cut short within its first page";
    }
    // SQLite reads the newest copy of the first page, which may be in the log.
    const std::string header = NewestFileHeader(fileHeader, store.folder.Read(FileName() + "-wal").value_or(""));
    const auto byte = [&](std::size_t at) { return static_cast<std::uint8_t>(header[at]); };
    if (byte(18) > 2) return "its header names an unknown version to write";
    // SQLite reads only the lowest byte of the schema format.
    if (byte(47) > 4) return "its header names an unknown schema format";
    return nullptr;
}

/// Whether the folder holds a file that only a game which saved writes beside the store.
bool ShowsAPlayedGame() {
    return std::ranges::any_of(playedGameFiles, [](const std::string& name) { return store.folder.Has(name); });
}

/// Only what is found inside a file that opened is a reason to set it aside; a file that cannot be reached stays as it
/// is. A file that never held an entry, beside the files of a game that was played, is a save that went missing.
void LoadOrBeginAnew() {
    FinishCutReplacement();
    struct stat file {};
    const bool hasFile = fstatat(store.folder.Descriptor(), FileName().c_str(), &file, AT_SYMLINK_NOFOLLOW) == 0;
    if (const char* damage = DamageInLog(file, hasFile)) return Salvage(damage);
    if (const char* damage = hasFile ? DamageInHeader(file) : nullptr) return Salvage(damage);
    store.database = Database(store.folder, store.file);
    bool isNew = false;
    try {
        isNew = Read();
    } catch (const DatabaseError& error) {
        if (!error.IsDamage()) throw;
        return Salvage(error.what());
    }
    if (store.values.empty() && store.holdsEntries) return Salvage("its table has lost every entry");
    if (isNew && ShowsAPlayedGame()) {
        RecordDamage({{}, 0, false});
        Log::Error("The saved data is missing beside the files of a game that was played, so a new game begins.");
    }
}

void WriteChanges() {
    Execute("BEGIN IMMEDIATE");
    const bool holdsEntries = !store.values.empty();
    if (holdsEntries != store.holdsEntries) {
        Execute(fmt::format("PRAGMA user_version = {}", holdsEntries ? HoldsEntriesVersion : 0));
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
    Execute("COMMIT");
    store.holdsEntries = holdsEntries;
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

/// Adds to the damage yet to be told, in memory, and in the file with the next write.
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

/// Sets a file in which a write found damage aside, and puts a new one in its place with all the values in memory,
/// which are the newest. When that cannot be done, the damaged file is opened again, so that the next flush tries
/// once more, and a failure of the new file's writing is what the flush tells of.
bool BeginAnewAfter(const DatabaseError& error) {
    const int entries = static_cast<int>(store.values.size());
    try {
        Replace(entries, true);
        Log::Error(
            "The saved data was found damaged by a write ({}). It was set aside as '{}', and the {} entries in "
            "memory went to a new file.",
            error.what(), store.damage.back().setAside.string(), entries);
        return true;
    } catch (const std::exception& failure) {
        Log::Error("The saved data that was found damaged could not be begun anew: {}.", failure.what());
        try {
            store.database = Database(store.folder, store.file);
            Configure();
        } catch (const std::exception&) {
            store.database = {};
        }
        // A full disk is the trouble to tell of, rather than the damage.
        if (dynamic_cast<const DatabaseError*>(&failure)) throw;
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
        RefuseOtherThanFiles();
        LoadOrBeginAnew();
        if (const std::string* untold = Find<std::string>(DamageKey)) store.damage = Decode(*untold);
        WriteInPlaceIfFull(ProveWritable);
        // A save found missing is written at once, so that it is still told after a kill.
        if (!store.changedKeys.empty()) WriteInPlaceIfFull(WriteChanges);
        store.changedKeys.clear();
    } catch (const std::exception& error) {
        // A damaged file that could not be replaced is left as it was found, so that the next start tries again.
        const std::string why = !store.folder.IsOpen()
                                    ? fmt::format("'{}' cannot be opened: {}", file.string(), error.what())
                                : dynamic_cast<const Refusal*>(&error) ? error.what()
                                                                       : WhyRefused(error);
        if (store.database) store.database.CloseLeavingLog();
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
