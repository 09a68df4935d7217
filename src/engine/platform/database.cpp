/*
 * Wraps SQLite connections and prepared statements so that they close themselves and turn failures
 * into exceptions. A connection comes either from a file, if need be through a short name, or from
 * bytes in memory, which get limits on what reading them may cost. Statements refer to their
 * Database and send result codes through its Check, which throws a DatabaseError with the primary
 * code and, for file trouble, the system's error. A Statement must therefore be destroyed before
 * its Database is moved or closed.
 */
#include "engine/platform/database.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <fmt/core.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/platform/files.h"

namespace engine {

namespace {

std::string Describe(int code, int systemError) {
    std::string text = sqlite3_errstr(code);
    if (systemError == 0) return text;
    return fmt::format("{} ({})", text, std::generic_category().message(systemError));
}

/// What the system said to the last failed write of the file or of its log. SQLite keeps it for each file.
int LastWriteError(sqlite3* handle) {
    for (const int pointer : {SQLITE_FCNTL_JOURNAL_POINTER, SQLITE_FCNTL_FILE_POINTER}) {
        sqlite3_file* file = nullptr;
        int error = 0;
        if (sqlite3_file_control(handle, "main", pointer, &file) == SQLITE_OK && file && file->pMethods &&
            file->pMethods->xFileControl(file, SQLITE_FCNTL_LAST_ERRNO, &error) == SQLITE_OK && error != 0) {
            return error;
        }
    }
    return 0;
}

/// SQLite's own files, except that a name is used as it stands. Resolving it, as SQLite does, would turn the short
/// name through the folder back into the long path.
const char* ShortNameFiles() {
    // The registration runs once, at the first use. SQLite keeps the pointer to the registered
    // files, which is why they are static.
    static const char* const name = [] {
        static sqlite3_vfs files = *sqlite3_vfs_find(nullptr);
        files.zName = "short-names";
        files.xFullPathname = +[](sqlite3_vfs*, const char* path, int size, char* fullPath) {
            const std::size_t length = std::strlen(path);
            // The terminator needs room too: with a size of 512, a path of 511 characters fits and
            // one of 512 is refused.
            if (path[0] != '/' || length >= static_cast<std::size_t>(size)) return SQLITE_CANTOPEN;
            std::memcpy(fullPath, path, length + 1);
            return SQLITE_OK;
        };
        if (const int result = sqlite3_vfs_register(&files, 0); result != SQLITE_OK) throw DatabaseError(result);
        return files.zName;
    }();
    return name;
}

}  // namespace

DatabaseError::DatabaseError(int code, int systemError)
    : std::runtime_error(Describe(code, systemError)), code(code), systemError(systemError) {}

// Compares primary codes, which works because Check strips the extended part before it throws.
bool DatabaseError::IsDamage() const {
    return code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
}

bool DatabaseError::IsDiskFull() const {
    // A full disk can also show up as a failed write, where only the system's error tells the
    // reason. The qualifier is needed because the method hides the free function of the same name.
    return code == SQLITE_FULL || engine::IsDiskFull(std::error_code(systemError, std::generic_category()));
}

Database::Database(const Folder& folder, const std::filesystem::path& file, DatabaseAccess access) {
    const std::optional<std::string> shortPath = folder.ShortPathOf(file.filename().string());
    const int flags =
        access == DatabaseAccess::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    const int result = sqlite3_open_v2(shortPath.value_or(file.string()).c_str(), &handle, flags,
                                       shortPath ? ShortNameFiles() : nullptr);
    // The destructor does not run when a constructor throws, and SQLite usually hands out a
    // connection even if opening failed. It is closed only after Check, which still asks it for
    // the system's error.
    try {
        Check(result);
    } catch (...) {
        sqlite3_close(handle);
        throw;
    }
}

Database Database::ReadOnlyImage(std::string_view bytes) {
    Database database;
    database.Check(sqlite3_open_v2(":memory:", &database.handle, SQLITE_OPEN_READWRITE, nullptr));
    // SQLite returns null when asked for zero bytes, which would pass for a lack of memory, so an
    // empty image still gets one byte.
    auto* image = static_cast<unsigned char*>(sqlite3_malloc64(std::max<std::size_t>(bytes.size(), 1)));
    if (!image) throw DatabaseError(SQLITE_NOMEM);
    std::memcpy(image, bytes.data(), bytes.size());
    const auto size = static_cast<sqlite3_int64>(bytes.size());
    // From here on SQLite owns the image and frees it, even if this call fails, so it must not be
    // freed here as well.
    database.Check(sqlite3_deserialize(database.handle, "main", image, size, size,
                                       SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY));
    // No value in the image can be longer than the image itself, so a query that tries to build a
    // larger one fails instead of taking the memory.
    sqlite3_limit(database.handle, SQLITE_LIMIT_LENGTH,
                  static_cast<int>(std::clamp<std::size_t>(bytes.size(), 1, std::numeric_limits<int>::max())));
    // What the schema names may not run functions of its own choosing.
    sqlite3_db_config(database.handle, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    // About sixteen steps a byte, which a reading of every row takes a fraction of.
    constexpr int StepsAtOnce = 1000;
    // Counts calls of the handler, not steps. An image of 1 MiB gets 1048576 / 64 + 100 = 16484
    // calls, about 16.5 million steps; the added 100 leaves a tiny image some 100000. The count
    // lives on the heap so that its address holds when the Database is moved.
    database.stepsLeft = std::make_unique<std::size_t>(bytes.size() / 64 + 100);
    sqlite3_progress_handler(
        database.handle, StepsAtOnce,
        +[](void* left) {
            std::size_t& steps = *static_cast<std::size_t*>(left);
            // A result other than zero interrupts the running statement, which Check then reports
            // as an error. The count is never refilled, so the budget covers the whole life of the
            // connection and not each query.
            if (steps == 0) return 1;
            --steps;
            return 0;
        },
        database.stepsLeft.get());
    return database;
}

Database::Database(Database&& other) noexcept
    : handle(std::exchange(other.handle, nullptr)), stepsLeft(std::move(other.stepsLeft)) {}

// The former connection goes to the other object and is closed with it. Each count moves along
// with the connection whose handler points to it.
Database& Database::operator=(Database&& other) noexcept {
    std::swap(handle, other.handle);
    std::swap(stepsLeft, other.stepsLeft);
    return *this;
}

Database::~Database() {
    // Runs before the members are destroyed, so the handler's count outlives the connection. A
    // null handle, as a move leaves behind, is ignored. SQLite refuses to close while statements
    // are left unfinalized.
    sqlite3_close(handle);
}

bool Database::IsReadOnly() const {
    // May be true even if writing was asked for, since SQLite falls back to reading when the file
    // is write-protected.
    return sqlite3_db_readonly(handle, "main") == 1;
}

void Database::Execute(const std::string& sql) const {
    Check(sqlite3_exec(handle, sql.c_str(), nullptr, nullptr, nullptr));
}

void Database::RollBack() const {
    // Some errors make SQLite roll back by itself, and a second attempt would fail. The result is
    // ignored, so this can be called while another error is being handled.
    if (!sqlite3_get_autocommit(handle)) sqlite3_exec(handle, "ROLLBACK", nullptr, nullptr, nullptr);
}

bool Database::CopyLog() const {
    int logged = 0;
    int copied = 0;
    // The passive mode waits for no reader or writer and may copy only a part: 10 frames logged
    // and 7 copied give false. Without a write-ahead log both counts are -1, which gives true.
    const int result = sqlite3_wal_checkpoint_v2(handle, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logged, &copied);
    return result == SQLITE_OK && logged == copied;
}

void Database::CloseLeavingLog() {
    // The last connection to close would otherwise copy the log into the database and delete it.
    sqlite3_db_config(handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close(std::exchange(handle, nullptr));
}

int Database::Check(int code) const {
    if (code == SQLITE_OK || code == SQLITE_ROW || code == SQLITE_DONE) return code;
    // The low byte of an extended code is its primary one: SQLITE_IOERR_WRITE, 778, becomes 10,
    // SQLITE_IOERR.
    const int primary = code & 0xFF;
    // SQLite leaves no connection when it lacks the memory for one, so there is nothing to ask for
    // details.
    if (!handle) throw DatabaseError(primary);
    if (primary == SQLITE_IOERR) throw DatabaseError(primary, LastWriteError(handle));
    throw DatabaseError(primary, primary == SQLITE_CANTOPEN ? sqlite3_system_errno(handle) : 0);
}

Statement::Statement(const Database& database, const char* sql) : database(database) {
    database.Check(sqlite3_prepare_v2(database.Handle(), sql, -1, &handle, nullptr));
}

Statement::~Statement() {
    sqlite3_finalize(handle);
}

void Statement::Bind(int index, int value) {
    database.Check(sqlite3_bind_int(handle, index, value));
}

void Statement::Bind(int index, float value) {
    database.Check(sqlite3_bind_double(handle, index, value));
}

void Statement::Bind(int index, const std::string& value) {
    // SQLite does not copy the text, so the string must stay alive and unchanged until the
    // statement has run or the parameter is bound anew. Parameters count from 1, columns from 0.
    database.Check(sqlite3_bind_text64(handle, index, value.data(), value.size(), SQLITE_STATIC, SQLITE_UTF8));
}

bool Statement::NextRow() {
    return database.Check(sqlite3_step(handle)) == SQLITE_ROW;
}

void Statement::Run() {
    NextRow();
    // Makes the statement ready to run again; the bound values stay until they are replaced.
    sqlite3_reset(handle);
}

int Statement::IntAt(int column) const {
    return sqlite3_column_int(handle, column);
}

std::string Statement::TextAt(int column) const {
    // A text in UTF-8 whatever the database's encoding, so that one of UTF-16 reads the same; a blob as its bytes.
    const auto* bytes = sqlite3_column_type(handle, column) == SQLITE_TEXT
                            ? reinterpret_cast<const char*>(sqlite3_column_text(handle, column))
                            : static_cast<const char*>(sqlite3_column_blob(handle, column));
    // The size is asked for after the text, since reading it as UTF-8 may convert it and change
    // its length. Zero bytes inside are kept, and a null column gives an empty string.
    return {bytes, bytes + sqlite3_column_bytes(handle, column)};
}

StoredValue Statement::ValueAt(int column) const {
    switch (sqlite3_column_type(handle, column)) {
        // The store holds 32-bit numbers; a larger one, which no save writes, is saturated rather than cut to its low
        // bits, so that whoever reads it sees that it is out of range.
        case SQLITE_INTEGER:
            // A stored 3000000000, for one, is read as 2147483647.
            return static_cast<int>(std::clamp<sqlite3_int64>(sqlite3_column_int64(handle, column),
                                                              std::numeric_limits<int>::min(),
                                                              std::numeric_limits<int>::max()));
        case SQLITE_FLOAT: return static_cast<float>(sqlite3_column_double(handle, column));
        // SQLite stores NaN as null.
        case SQLITE_NULL: return std::numeric_limits<float>::quiet_NaN();
        default: return TextAt(column);
    }
}

}  // namespace engine
