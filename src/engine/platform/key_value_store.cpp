#include "engine/platform/key_value_store.h"

#include <limits>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <variant>

#include <fmt/core.h>
#include <sqlite3.h>

#include "engine/runtime/log.h"

namespace engine {

namespace {

using Value = std::variant<int, float, std::string>;
using Database = std::unique_ptr<sqlite3, decltype([](sqlite3* database) { sqlite3_close(database); })>;

struct Store {
    Database database;
    std::map<std::string, Value, std::less<>> values;
    std::set<std::string, std::less<>> changedKeys;
    StoreTrouble trouble = StoreTrouble::None;
};

Store store;

struct DatabaseError : std::runtime_error {
    explicit DatabaseError(int code) : std::runtime_error(sqlite3_errstr(code)), code(code) {}

    /// Whether the file is at fault, rather than a passing trouble such as a full disk.
    bool IsBadFile() const {
        return code == SQLITE_CORRUPT || code == SQLITE_NOTADB || code == SQLITE_ERROR || code == SQLITE_CANTOPEN;
    }

    int code;
};

int Check(int code) {
    if (code != SQLITE_OK && code != SQLITE_ROW && code != SQLITE_DONE) throw DatabaseError(code);
    return code;
}

void Execute(const char* sql) {
    Check(sqlite3_exec(store.database.get(), sql, nullptr, nullptr, nullptr));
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

void CheckIntegrity() {
    Statement check("PRAGMA quick_check(1)");
    if (!check.NextRow() || check.TextAt(0) != "ok") throw DatabaseError(SQLITE_CORRUPT);
}

void Load(const std::filesystem::path& file) {
    store = {};
    sqlite3* database = nullptr;
    const int result = sqlite3_open(file.c_str(), &database);
    store.database.reset(database);
    Check(result);
    CheckIntegrity();
    // With a write-ahead log a flush costs one sync, and a full one means that it survives a power cut.
    Execute(
        "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;"
        "CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY, value)");
    Statement entries("SELECT key, value FROM entries");
    while (entries.NextRow()) store.values.emplace(entries.TextAt(0), entries.ValueAt(1));
}

std::string SetAside(const std::string& file) {
    std::string newName;
    int number = 0;
    do {
        newName = fmt::format("{}.unreadable-{}", file, ++number);
    } while (std::filesystem::exists(newName));

    // The log may hold the newest saves, so it goes along, and before closing the database could delete it.
    std::error_code ignored;
    std::filesystem::rename(file + "-wal", newName + "-wal", ignored);
    if (store.database) sqlite3_db_config(store.database.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    store = {};
    std::filesystem::rename(file, newName);
    return newName;
}

void LoadOrBeginAnew(const std::filesystem::path& file) {
    try {
        Load(file);
    } catch (const DatabaseError& error) {
        if (!error.IsBadFile() || !std::filesystem::exists(file)) throw;
        const std::string newName = SetAside(file);
        Log::Error("The saved data could not be read ({}). It was set aside as '{}'.", error.what(), newName);
        Load(file);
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

}  // namespace

void KeyValueStore::Open(const std::filesystem::path& file) {
    Close();
    try {
        LoadOrBeginAnew(file);
    } catch (const std::runtime_error& error) {
        store = {};
        throw std::runtime_error(fmt::format("The saved data '{}' cannot be opened: {}.", file.string(), error.what()));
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
    if (store.changedKeys.empty()) return true;
    if (!store.database) return false;
    try {
        WriteChanges();
    } catch (const DatabaseError& error) {
        sqlite3_exec(store.database.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        Log::Error("The saved data could not be written: {}.", error.what());
        store.trouble = error.code == SQLITE_FULL ? StoreTrouble::DiskFull : StoreTrouble::WriteFailed;
        return false;
    }
    store.changedKeys.clear();
    store.trouble = StoreTrouble::None;
    return true;
}

StoreTrouble KeyValueStore::Trouble() {
    return store.trouble;
}

}  // namespace engine
