#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

#include "engine/platform/files.h"

// The SQLite connection under the key-value store, for the platform's own code.

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// What the key-value store keeps under a key.
using StoredValue = std::variant<int, float, std::string>;

/// A failure of SQLite, with the system's reason where SQLite kept one.
struct DatabaseError : std::runtime_error {
    explicit DatabaseError(int code, int systemError = 0);

    /// Whether an opened file turned out to be damaged or to hold something else than the store's table, rather than
    /// being out of reach. A mistake in a statement is no damage.
    bool IsDamage() const;
    bool IsDiskFull() const;

    int code;
    int systemError;
};

/// What a connection may do with its file.
enum class DatabaseAccess {
    /// Read and write it, creating it where it is missing.
    ReadWrite,
    /// Read it alone, as it stands with its log.
    ReadOnly,
};

/// A connection to one file, which keeps its log in exclusive mode. For the thread that made it.
class Database {
public:
    Database() = default;
    /// Opens the file, through the folder that holds it, creating it where it may be written. Throws a
    /// `DatabaseError`.
    Database(const Folder& folder, const std::filesystem::path& file,
             DatabaseAccess access = DatabaseAccess::ReadWrite);
    /// The database that a file of these bytes holds, with no log, to be read alone. Reading it costs in proportion to
    /// the bytes however they were made: no value is longer than they are, and statements fail once they have taken a
    /// few steps for each byte.
    static Database ReadOnlyImage(std::string_view bytes);
    Database(Database&& other) noexcept;
    Database& operator=(Database&& other) noexcept;
    ~Database();

    explicit operator bool() const { return handle != nullptr; }

    /// Whether the system let SQLite open the file only for reading.
    bool IsReadOnly() const;
    void Execute(const std::string& sql) const;
    /// Tries to end the transaction that is open, if any.
    void RollBack() const;
    /// Copies the whole log into the file, so that the next write begins the log again. False when it could not.
    bool CopyLog() const;
    /// Closes, leaving the log as it is, where closing would copy it into the file and delete it.
    void CloseLeavingLog();

    /// Throws the error of the last call when the code is not a success.
    int Check(int code) const;
    sqlite3* Handle() const { return handle; }

private:
    sqlite3* handle = nullptr;
    /// The thousands of steps that the statements of an image may still take.
    std::unique_ptr<std::size_t> stepsLeft;
};

/// A prepared statement. What is bound to it must outlive its next step.
class Statement {
public:
    Statement(const Database& database, const char* sql);
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement();

    void Bind(int index, int value);
    void Bind(int index, float value);
    void Bind(int index, const std::string& value);
    /// The text is bound where it lies, so a temporary would be gone before the step.
    void Bind(int index, std::string&& value) = delete;

    bool NextRow();
    /// Steps once, and makes the statement ready for the next binding.
    void Run();

    int IntAt(int column) const;
    std::string TextAt(int column) const;
    StoredValue ValueAt(int column) const;

private:
    const Database& database;
    sqlite3_stmt* handle = nullptr;
};

}  // namespace engine
