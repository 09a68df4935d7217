#include "engine/platform/files.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <utility>

#include <fcntl.h>
#include <fmt/core.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/platform/paths.h"

namespace engine {

namespace {

constexpr std::size_t ReadChunkSize = 16384;

/// Read by any thread. Made before any static object that is made at run time, and so destroyed after every one.
constinit std::atomic<std::shared_ptr<const Folder>> heldDataFolder;

std::optional<std::string> ShortPathThrough(int folder, std::string_view name) {
    const std::string view = fmt::format("/proc/self/fd/{}", folder);
    if (access(view.c_str(), X_OK) != 0) return std::nullopt;
    return fmt::format("{}/{}", view, name);
}

/// Reads to the end and closes.
std::optional<std::string> ReadAll(int descriptor) {
    if (descriptor < 0) return std::nullopt;
    std::string bytes;
    std::array<char, ReadChunkSize> chunk;
    ssize_t count = 0;
    while ((count = TEMP_FAILURE_RETRY(read(descriptor, chunk.data(), chunk.size()))) > 0) {
        bytes.append(chunk.data(), static_cast<std::size_t>(count));
    }
    const int error = errno;
    close(descriptor);
    errno = error;
    if (count < 0) return std::nullopt;
    return bytes;
}

std::error_code LastError() {
    return {errno, std::generic_category()};
}

/// Makes a rename survive a power cut. Some file systems cannot do this, and the file is in place either way.
void SyncFolder(const std::filesystem::path& folder) {
    const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        fsync(descriptor);
        close(descriptor);
    }
}

std::runtime_error UnwritableFolder(const std::filesystem::path& folder, std::error_code error) {
    return std::runtime_error(
        fmt::format("The data folder '{}' cannot be written: {}.", folder.string(), error.message()));
}

}  // namespace

Folder::Folder(const std::filesystem::path& path)
    : descriptor(open(path.empty() ? "." : path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)) {}

Folder::Folder(Folder&& other) noexcept : descriptor(std::exchange(other.descriptor, -1)) {}

Folder& Folder::operator=(Folder&& other) noexcept {
    std::swap(descriptor, other.descriptor);
    return *this;
}

Folder::~Folder() {
    if (descriptor >= 0) close(descriptor);
}

bool Folder::Has(const std::string& name) const {
    struct stat status {};
    return fstatat(descriptor, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0;
}

std::optional<std::string> Folder::Read(const std::string& name) const {
    return ReadAll(openat(descriptor, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
}

std::optional<std::string> Folder::ShortPathOf(std::string_view name) const {
    return ShortPathThrough(descriptor, name);
}

void HoldDataFolder(std::shared_ptr<const Folder> folder) {
    heldDataFolder = std::move(folder);
}

ReachablePath Reachable(const std::filesystem::path& path) {
    std::shared_ptr<const Folder> folder = heldDataFolder.load();
    if (!folder) return ReachablePath(path);
    const std::filesystem::path inside = path.lexically_relative(Paths::Data());
    if (inside.empty() || inside == "." || *inside.begin() == "..") return ReachablePath(path);
    std::optional<std::string> shortPath = folder->ShortPathOf(inside.native());
    if (!shortPath) return ReachablePath(path);
    return ReachablePath(std::move(*shortPath), std::move(folder));
}

AtomicFile::AtomicFile(const std::filesystem::path& destination) : destination(Reachable(destination)) {
    const std::filesystem::path folder = this->destination.Path().parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder, error);
    if (error) return;
    std::string name = folder / fmt::format("{}XXXXXX", PartialPrefix);
    descriptor = mkostemp(name.data(), O_CLOEXEC);
    if (Check(descriptor >= 0)) temporary = std::move(name);
}

AtomicFile::~AtomicFile() {
    if (descriptor >= 0) close(descriptor);
    if (!temporary.empty()) unlink(temporary.c_str());
}

bool AtomicFile::Append(std::string_view bytes) {
    while (!error && !bytes.empty()) {
        const ssize_t written = TEMP_FAILURE_RETRY(write(descriptor, bytes.data(), bytes.size()));
        if (Check(written >= 0)) bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return !error;
}

bool AtomicFile::Commit() {
    const bool isInPlace = !error && Check(fsync(descriptor) == 0) &&
                           Check(close(std::exchange(descriptor, -1)) == 0) &&
                           Check(rename(temporary.c_str(), destination.Path().c_str()) == 0);
    if (isInPlace) {
        temporary.clear();
        SyncFolder(destination.Path().parent_path());
    }
    return isInPlace;
}

bool AtomicFile::Check(bool hasSucceeded) {
    if (!hasSucceeded) error = LastError();
    return hasSucceeded;
}

std::error_code WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
    AtomicFile file(path);
    file.Append(bytes);
    file.Commit();
    return file.Error();
}

std::error_code AppendWholly(const std::filesystem::path& path, std::string_view bytes) {
    const int descriptor = open(Reachable(path).Path().c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (descriptor < 0) return LastError();
    std::error_code error;
    struct stat status {};
    if (fstat(descriptor, &status) != 0) error = LastError();
    while (!error && !bytes.empty()) {
        const ssize_t written = TEMP_FAILURE_RETRY(write(descriptor, bytes.data(), bytes.size()));
        if (written < 0) {
            error = LastError();
            // What did fit comes off again. Cutting a file short needs no room.
            [[maybe_unused]] const int cut = ftruncate(descriptor, status.st_size);
        } else {
            bytes.remove_prefix(static_cast<std::size_t>(written));
        }
    }
    close(descriptor);
    return error;
}

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    return ReadAll(open(Reachable(path).Path().c_str(), O_RDONLY | O_CLOEXEC));
}

bool IsDiskFull(std::error_code error) {
    return error == std::errc::no_space_on_device || error == std::errc::file_too_large || error.value() == EDQUOT;
}

DataFolderLock::DataFolderLock(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) throw UnwritableFolder(folder, error);
    // The lock file may be left from a time when the folder could still be written, so opening it proves too little.
    if (access(folder.c_str(), W_OK) != 0) throw UnwritableFolder(folder, LastError());
    // The lock file is opened through the folder, as are the other files in it, so that a long path is no trouble.
    held = std::make_shared<const Folder>(folder);
    if (!held->IsOpen()) throw UnwritableFolder(folder, LastError());
    const std::string lockFile = ".lock";
    descriptor = openat(held->Descriptor(), lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (descriptor < 0) {
        const std::error_code openError = LastError();
        // A lock file that is there but cannot be opened is at fault itself, not the folder.
        if (!held->Has(lockFile)) throw UnwritableFolder(folder, openError);
        throw std::runtime_error(fmt::format("The lock file '{}' of the data folder cannot be opened: {}.",
                                             (folder / lockFile).string(), openError.message()));
    }
    // Any other failure means a file system without locks, which is no reason not to play.
    if (flock(descriptor, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        close(descriptor);
        throw std::runtime_error(
            fmt::format("The data folder '{}' is in use by another copy of the program.", folder.string()));
    }
}

DataFolderLock::~DataFolderLock() {
    close(descriptor);
}

}  // namespace engine
