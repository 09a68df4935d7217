#include "engine/platform/key_value_store.h"

#include <cerrno>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <system_error>
#include <variant>

#include <fcntl.h>
#include <fmt/core.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/platform/files.h"
#include "engine/runtime/log.h"

namespace engine {

namespace {

/// Pages of the log past which a flush copies it into the file, so that the log is begun again. Each copy costs three
/// more syncs, and a save of the game fills about seven pages.
constexpr int LogPagesBeforeCopy = 32;
/// What the log is cut back to when one large save has made it longer.
constexpr int LogBytesKept = 256 << 10;

using Value = std::variant<int, float, std::string>;
using Database = std::unique_ptr<sqlite3, decltype([](sqlite3* database) { sqlite3_close(database); })>;

/// The folder of the file, held open: SQLite reaches the file through it, by a short name however long the real path.
class Folder {
public:
    Folder() = default;
    explicit Folder(const std::filesystem::path& path)
        : descriptor(open(path.empty() ? "." : path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)) {}
    Folder(Folder&& other) noexcept : descriptor(std::exchange(other.descriptor, -1)) {}
    Folder& operator=(Folder&& other) noexcept {
        std::swap(descriptor, other.descriptor);
        return *this;
    }
    ~Folder() {
        if (descriptor >= 0) close(descriptor);
    }

    int Descriptor() const { return descriptor; }

    /// The name through the system's view of this process's open files, where there is one.
    std::optional<std::string> ShortPathOf(std::string_view name) const {
        const std::string view = fmt::format("/proc/self/fd/{}", descriptor);
        if (access(view.c_str(), X_OK) != 0) return std::nullopt;
        return fmt::format("{}/{}", view, name);
    }

    bool Has(const std::string& name) const {
        struct stat status {};
        return fstatat(descriptor, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0;
    }

private:
    int descriptor = -1;
};

struct Store {
    std::filesystem::path file;
    Folder folder;
    Database database;
    std::map<std::string, Value, std::less<>> values;
    std::set<std::string, std::less<>> changedKeys;
    StoreTrouble trouble = StoreTrouble::None;
};

Store store;

struct DatabaseError : std::runtime_error {
    explicit DatabaseError(int code, int systemError = 0)
        : std::runtime_error(Describe(code, systemError)), code(code), systemError(systemError) {}

    /// Whether an opened file turned out to hold something else than a store, rather than not being reachable.
    bool IsDamage() const { return code == SQLITE_CORRUPT || code == SQLITE_NOTADB || code == SQLITE_ERROR; }

    bool IsDiskFull() const {
        return code == SQLITE_FULL || engine::IsDiskFull(std::error_code(systemError, std::generic_category()));
    }

    static std::string Describe(int code, int systemError) {
        const std::string text = sqlite3_errstr(code);
        if (systemError == 0) return text;
        return fmt::format("{} ({})", text, std::generic_category().message(systemError));
    }

    int code;
    int systemError;
};

/// What the system said to the last failed write of the file or of its log. SQLite keeps it for each file.
int LastWriteError() {
    for (const int pointer : {SQLITE_FCNTL_JOURNAL_POINTER, SQLITE_FCNTL_FILE_POINTER}) {
        sqlite3_file* file = nullptr;
        int error = 0;
        if (sqlite3_file_control(store.database.get(), "main", pointer, &file) == SQLITE_OK && file && file->pMethods &&
            file->pMethods->xFileControl(file, SQLITE_FCNTL_LAST_ERRNO, &error) == SQLITE_OK && error != 0) {
            return error;
        }
    }
    return 0;
}

/// The error of the last call, with the system's reason where there is one.
DatabaseError LastError(int code) {
    const int primary = code & 0xFF;
    if (!store.database) return DatabaseError(primary);
    if (primary == SQLITE_IOERR) return DatabaseError(primary, LastWriteError());
    return DatabaseError(primary, primary == SQLITE_CANTOPEN ? sqlite3_system_errno(store.database.get()) : 0);
}

int Check(int code) {
    if (code != SQLITE_OK && code != SQLITE_ROW && code != SQLITE_DONE) throw LastError(code);
    return code;
}

void Execute(const std::string& sql) {
    Check(sqlite3_exec(store.database.get(), sql.c_str(), nullptr, nullptr, nullptr));
}

/// A prepared statement. What is bound to it must outlive its next step.
class Statement {
public:
    explicit Statement(const char* sql) { Check(sqlite3_prepare_v2(store.database.get(), sql, -1, &handle, nullptr)); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(handle); }

    void Bind(int index, int value) { Check(sqlite3_bind_int(handle, index, value)); }
    void Bind(int index, float value) { Check(sqlite3_bind_double(handle, index, value)); }
    void Bind(int index, const std::string& value) {
        Check(sqlite3_bind_text64(handle, index, value.data(), value.size(), SQLITE_STATIC, SQLITE_UTF8));
    }

    bool NextRow() { return Check(sqlite3_step(handle)) == SQLITE_ROW; }

    void Run() {
        NextRow();
        sqlite3_reset(handle);
    }

    int IntAt(int column) { return sqlite3_column_int(handle, column); }

    std::string TextAt(int column) {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(handle, column));
        return {bytes, bytes + sqlite3_column_bytes(handle, column)};
    }

    Value ValueAt(int column) {
        switch (sqlite3_column_type(handle, column)) {
            case SQLITE_INTEGER: return sqlite3_column_int(handle, column);
            case SQLITE_FLOAT: return static_cast<float>(sqlite3_column_double(handle, column));
            // SQLite stores NaN as null.
            case SQLITE_NULL: return std::numeric_limits<float>::quiet_NaN();
            default: return TextAt(column);
        }
    }

private:
    sqlite3_stmt* handle = nullptr;
};

/// SQLite's own files, except that a name is used as it stands. Resolving it, as SQLite does, would turn the short
/// name through the folder back into the long path.
const char* ShortNameFiles() {
    static const char* const name = [] {
        static sqlite3_vfs files = *sqlite3_vfs_find(nullptr);
        files.zName = "short-names";
        files.xFullPathname = +[](sqlite3_vfs*, const char* path, int size, char* fullPath) {
            const std::size_t length = std::strlen(path);
            if (path[0] != '/' || length >= static_cast<std::size_t>(size)) return SQLITE_CANTOPEN;
            std::memcpy(fullPath, path, length + 1);
            return SQLITE_OK;
        };
        Check(sqlite3_vfs_register(&files, 0));
        return files.zName;
    }();
    return name;
}

std::string FileName() {
    return store.file.filename().string();
}

void Connect() {
    const std::optional<std::string> shortPath = store.folder.ShortPathOf(FileName());
    sqlite3* database = nullptr;
    const int result =
        sqlite3_open_v2(shortPath.value_or(store.file.string()).c_str(), &database,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, shortPath ? ShortNameFiles() : nullptr);
    store.database.reset(database);
    Check(result);
}

void CheckIntegrity() {
    Statement check("PRAGMA quick_check(1)");
    if (!check.NextRow() || check.TextAt(0) != "ok") throw DatabaseError(SQLITE_CORRUPT);
}

void Read() {
    if (sqlite3_db_readonly(store.database.get(), "main") == 1) throw DatabaseError(SQLITE_READONLY);
    // Only this process uses the file, so the log's index can live in memory rather than in a third file. With a
    // log a flush costs one sync, and a full sync means that it survives a power cut.
    Execute(
        fmt::format("PRAGMA locking_mode = EXCLUSIVE; PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;"
                    "PRAGMA wal_autocheckpoint = {}; PRAGMA journal_size_limit = {}",
                    LogPagesBeforeCopy, LogBytesKept));
    CheckIntegrity();
    Execute("CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY, value)");
    Statement entries("SELECT key, value FROM entries");
    while (entries.NextRow()) store.values.emplace(entries.TextAt(0), entries.ValueAt(1));
}

/// Writes to the file and its log once, so that a start on a file that cannot take saves is refused at once.
void ProveWritable() {
    Execute("BEGIN IMMEDIATE");
    const int version = [] {
        Statement read("PRAGMA user_version");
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
        const int descriptor = openat(store.folder.Descriptor(), name.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
        if (descriptor >= 0) {
            close(descriptor);
        } else if (errno != ENOENT) {
            return fmt::format("'{}{}' cannot be written: {}", store.file.string(), suffix, std::strerror(errno));
        }
    }
    return fmt::format("'{}' cannot be opened: {}", store.file.string(), error.what());
}

std::string SetAside() {
    const int folder = store.folder.Descriptor();
    const std::string name = FileName();
    std::string newName;
    int number = 0;
    do {
        newName = fmt::format("{}.unreadable-{}", name, ++number);
    } while (store.folder.Has(newName));

    // The log may hold the newest saves, so it goes along, and before closing the database could delete it.
    renameat(folder, (name + "-wal").c_str(), folder, (newName + "-wal").c_str());
    if (store.database) sqlite3_db_config(store.database.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    store.database.reset();
    store.values.clear();
    if (renameat(folder, name.c_str(), folder, newName.c_str()) != 0) {
        throw std::system_error(errno, std::generic_category(), "It cannot be set aside");
    }
    return (store.file.parent_path() / newName).string();
}

/// Only what is found inside an opened file is a reason to set it aside; a file that cannot be reached stays as it is.
void LoadOrBeginAnew() {
    Connect();
    try {
        Read();
    } catch (const DatabaseError& error) {
        if (!error.IsDamage()) throw;
        const std::string newName = SetAside();
        Log::Error("The saved data could not be read ({}). It was set aside as '{}'.", error.what(), newName);
        Connect();
        Read();
    }
}

void WriteChanges() {
    Execute("BEGIN IMMEDIATE");
    Statement replace("INSERT OR REPLACE INTO entries VALUES (?, ?)");
    Statement remove("DELETE FROM entries WHERE key = ?");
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

void RollBack() {
    sqlite3_exec(store.database.get(), "ROLLBACK", nullptr, nullptr, nullptr);
}

/// Copies the whole log into the file, so that the next write begins the log again. False when it could not.
bool CopyLog() {
    int logged = 0;
    int copied = 0;
    const int result =
        sqlite3_wal_checkpoint_v2(store.database.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, &logged, &copied);
    return result == SQLITE_OK && logged == copied;
}

/// On a full disk the log is copied into the file and the changes tried once more: then they overwrite the log from
/// its start rather than make it longer, and a save needs no more room than it took before.
void TryWriteChanges() {
    try {
        WriteChanges();
    } catch (const DatabaseError& error) {
        RollBack();
        if (!error.IsDiskFull() || !CopyLog()) throw;
        try {
            WriteChanges();
        } catch (const DatabaseError&) {
            RollBack();
            throw;
        }
    }
}

template <class T>
const T* Find(std::string_view key) {
    const auto entry = store.values.find(key);
    return entry == store.values.end() ? nullptr : std::get_if<T>(&entry->second);
}

void Set(std::string_view key, Value value) {
    const auto [entry, isNew] = store.values.try_emplace(std::string(key));
    if (isNew || entry->second != value) {
        entry->second = std::move(value);
        store.changedKeys.emplace(key);
    }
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

}  // namespace

void KeyValueStore::Open(const std::filesystem::path& file) {
    Close();
    store.file = file;
    store.folder = Folder(file.parent_path());
    try {
        if (store.folder.Descriptor() < 0) throw std::system_error(errno, std::generic_category());
        LoadOrBeginAnew();
        ProveWritable();
    } catch (const std::runtime_error& error) {
        const std::string why = store.folder.Descriptor() < 0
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
    for (const auto& [key, value] : store.values) keys.push_back(key);
    return keys;
}

bool KeyValueStore::Flush() {
    if (!store.database) return store.changedKeys.empty();
    if (!store.changedKeys.empty()) {
        try {
            TryWriteChanges();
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

}  // namespace engine
