#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

namespace engine {

/// A folder, held open, so that the files in it can be reached by short names however long its path is.
class Folder {
public:
    Folder() = default;
    /// Check `IsOpen`, and `errno` when it is not.
    explicit Folder(const std::filesystem::path& path);
    Folder(Folder&& other) noexcept;
    Folder& operator=(Folder&& other) noexcept;
    ~Folder();

    bool IsOpen() const { return descriptor >= 0; }
    int Descriptor() const { return descriptor; }
    bool Has(const std::string& name) const;
    /// All bytes of a file in the folder, not through a symbolic link; none when it cannot be read, with `errno` set.
    std::optional<std::string> Read(const std::string& name) const;
    /// The name through the system's view of this process's open files, where there is one.
    std::optional<std::string> ShortPathOf(std::string_view name) const;

private:
    int descriptor = -1;
};

/// Lets `Reachable` name the files below the data folder through this folder, which is open on it, or through none.
/// The folder stays open for as long as a path made through it is kept.
void HoldDataFolder(std::shared_ptr<const Folder> folder);

/// A path that the system takes however long the data folder's path is. One below the data folder goes through the
/// folder held open for it, which this keeps open: keep this, not a copy of the path, for as long as the path is used.
class ReachablePath {
public:
    const std::filesystem::path& Path() const { return path; }
    operator const std::filesystem::path&() const { return path; }

private:
    friend ReachablePath Reachable(const std::filesystem::path& path);
    explicit ReachablePath(std::filesystem::path path, std::shared_ptr<const Folder> folder = nullptr)
        : path(std::move(path)), folder(std::move(folder)) {}

    std::filesystem::path path;
    std::shared_ptr<const Folder> folder;
};

/// The same file by a name that the system takes however long the data folder's path is: a path below the data folder
/// goes through the folder held open for it. Any other path, and every path while none is held, comes back as it is.
ReachablePath Reachable(const std::filesystem::path& path);

/// A file that is written under a temporary name and takes its real one only when it is whole and on disk.
/// Without a successful Commit, whatever stood under the real name is left alone.
class AtomicFile {
public:
    /// How the temporary names begin.
    static constexpr std::string_view PartialPrefix = ".partial-";

    /// Creates the missing parent folders.
    explicit AtomicFile(const std::filesystem::path& destination);
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;
    ~AtomicFile();

    bool Append(std::string_view bytes);
    bool Commit();

    /// The first thing that went wrong.
    std::error_code Error() const { return error; }

private:
    bool Check(bool hasSucceeded);

    /// Keeps the data folder open for the temporary name too, which is beside it.
    ReachablePath destination;
    std::string temporary;
    int descriptor = -1;
    std::error_code error;
};

/// Creates or replaces a file, all or nothing.
[[nodiscard]] std::error_code WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

/// Adds the bytes at the end of a file, which it creates if missing: all of them, or none when they do not fit.
[[nodiscard]] std::error_code AppendWholly(const std::filesystem::path& path, std::string_view bytes);

/// All bytes of a file; none when it is missing or cannot be read.
std::optional<std::string> ReadFile(const std::filesystem::path& path);

/// Whether the error says that there is no room for more data: a full disk, a quota, or a limit on the size of files.
bool IsDiskFull(std::error_code error);

/// Keeps other copies of the program out of a data folder. The system drops the lock however the process ends.
class DataFolderLock {
public:
    /// Creates the folder. Throws, with a message for the player, when it cannot be written or is in use.
    explicit DataFolderLock(const std::filesystem::path& folder);
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;
    ~DataFolderLock();

    /// The data folder itself.
    const std::shared_ptr<const Folder>& Held() const { return held; }

private:
    std::shared_ptr<const Folder> held;
    int descriptor = -1;
};

}  // namespace engine
