#include <cstdint>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/platform/store_file.h"

namespace engine::store_file {

namespace {

/// The first bytes of a file in the folder, or fewer where it is shorter.
std::string Head(const Store& store, const std::string& name, std::size_t count) {
    std::string bytes(count, '\0');
    const int descriptor = openat(store.folder.Descriptor(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0) return {};
    const ssize_t read = pread(descriptor, bytes.data(), count, 0);
    close(descriptor);
    bytes.resize(read > 0 ? static_cast<std::size_t>(read) : 0);
    return bytes;
}

constexpr std::string_view FileMagic("SQLite format 3\0", 16);
constexpr off_t LogHeaderSize = 32;

/// The page size that a header names, 0 where it names none.
std::uint32_t PageSizeOf(std::string_view header) {
    if (header.size() < 18) return 0;
    const std::uint32_t size = static_cast<std::uint8_t>(header[16]) << 8 | static_cast<std::uint8_t>(header[17]);
    return size == 1 ? 65536 : size;
}

}  // namespace

/// Damage that SQLite would mend in its own way, losing saves: a log beside an empty or missing file, which it takes
/// for a new database and so deletes the log, or commits in the log that it drops, after a damaged header or frame.
/// Beside a log, a file that is no database is damage too, as short as it may be: SQLite may take it for one to begin
/// anew and write over it. A log cut within its header has lost every commit that it held, unless the file is still
/// its first page alone, as a first start that was cut short leaves it.
const char* DamageInLog(const Store& store, const struct stat& file, bool hasFile) {
    const int folder = store.folder.Descriptor();
    const std::string name = store.FileName();
    struct stat log {};
    if (fstatat(folder, (name + "-wal").c_str(), &log, AT_SYMLINK_NOFOLLOW) != 0 || log.st_size == 0) return nullptr;
    if (!hasFile || file.st_size == 0) return "the file is empty beside its log";
    const std::string fileHeader = Head(store, name, 100);
    if (!fileHeader.starts_with(FileMagic)) return "the file is no database beside its log";
    if (log.st_size < LogHeaderSize && file.st_size > PageSizeOf(fileHeader)) return "its log is cut within its header";
    const std::optional<std::string> frames = store.folder.Read(name + "-wal");
    switch (frames ? FindLogDamage(*frames, fileHeader) : LogDamage::None) {
        case LogDamage::Header: return "its log's header is damaged";
        case LogDamage::Frames: return "its log has damaged frames before later commits";
        case LogDamage::None: return nullptr;
    }
    return nullptr;
}

/// Damage of the file's header that SQLite calls no damage, but stops at: a file cut short within its first page,
/// which it takes for one to begin anew, a version to write that it does not know, which it opens only to read, and a
/// schema format that it does not know.
const char* DamageInHeader(const Store& store, const struct stat& file) {
    const std::string fileHeader = Head(store, store.FileName(), 100);
    if (file.st_size == 0 || !fileHeader.starts_with(FileMagic)) return nullptr;
    if (fileHeader.size() < 100 || file.st_size < PageSizeOf(fileHeader)) {
        return "the file is cut short within its first page";
    }
    // SQLite reads the newest copy of the first page, which may be in the log.
    const std::string header = NewestFileHeader(fileHeader, store.folder.Read(store.FileName() + "-wal").value_or(""));
    const auto byte = [&](std::size_t at) { return static_cast<std::uint8_t>(header[at]); };
    if (byte(18) > 2) return "its header names an unknown version to write";
    // SQLite reads only the lowest byte of the schema format.
    if (byte(47) > 4) return "its header names an unknown schema format";
    return nullptr;
}

}  // namespace engine::store_file
