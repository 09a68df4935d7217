#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <fmt/core.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "engine/platform/store_file.h"

namespace engine::store_file {

/// SQLite would wait on a pipe for as long as nothing writes into it, and a set-aside would act on a link beside a file
/// that lives elsewhere.
void RefuseOtherThanFiles(const Store& store) {
    for (const std::string suffix : {"", "-wal", "-shm"}) {
        struct stat status {};
        if (fstatat(store.folder.Descriptor(), (store.FileName() + suffix).c_str(), &status, AT_SYMLINK_NOFOLLOW) !=
                0 ||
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

bool HasLog(const Store& store) {
    struct stat log {};
    return fstatat(store.folder.Descriptor(), (store.FileName() + "-wal").c_str(), &log, AT_SYMLINK_NOFOLLOW) == 0 &&
           log.st_size > 0;
}

/// What the start wrote of a log that it began holds nothing that was there before it: a header cut short by a limit
/// on the size of files would be taken for a log that lost its commits.
void RemoveLogOfRefusedStart(const Store& store) {
    unlinkat(store.folder.Descriptor(), (store.FileName() + "-wal").c_str(), 0);
}

/// What keeps the store from being used, naming the one of its files that the system refuses, if any.
std::string WhyRefused(const Store& store, const std::exception& error) {
    const auto* databaseError = dynamic_cast<const DatabaseError*>(&error);
    if (databaseError && databaseError->IsDiskFull()) {
        return fmt::format("'{}' cannot be written: the disk is full", store.file.string());
    }
    for (const std::string suffix : {"", "-wal"}) {
        const std::string name = store.FileName() + suffix;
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
    // SQLite cannot make the log where the file system has no room for another file, and says only that it could not
    // open the file. A file system that counts no files reports no room for them either.
    struct statvfs room {};
    if (fstatvfs(store.folder.Descriptor(), &room) == 0 && room.f_files > 0 && room.f_favail == 0) {
        return fmt::format("'{}' cannot be written: the disk has no room for another file", store.file.string());
    }
    return fmt::format("'{}' cannot be opened: {}", store.file.string(), error.what());
}

}  // namespace engine::store_file
