#include "engine/platform/salvage.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <set>
#include <vector>

namespace engine {

namespace {

constexpr std::string_view FileMagic("SQLite format 3\0", 16);
constexpr std::size_t FileHeaderSize = 100;
/// The log's magic number; its lowest bit says that the checksums read their words big-endian.
constexpr std::uint32_t LogMagic = 0x377F0682;
constexpr std::uint32_t LogVersion = 3007000;
constexpr std::size_t LogHeaderSize = 32;
constexpr std::size_t FrameHeaderSize = 24;
constexpr std::uint8_t TableLeafPage = 0x0D;
/// Larger than any value that the store is given, so that a damaged length cannot make a reading take all memory.
constexpr std::uint64_t LargestPayload = 64 << 20;

std::uint32_t BigEndian(std::string_view bytes, std::size_t at, std::size_t count) {
    std::uint32_t value = 0;
    for (std::size_t index = 0; index < count; ++index)
        value = value << 8 | static_cast<std::uint8_t>(bytes[at + index]);
    return value;
}

std::uint32_t Word(std::string_view bytes, std::size_t at, bool isBigEndian) {
    if (isBigEndian) return BigEndian(bytes, at, 4);
    std::uint32_t value = 0;
    for (std::size_t index = 4; index-- > 0;) value = value << 8 | static_cast<std::uint8_t>(bytes[at + index]);
    return value;
}

bool IsPageSize(std::uint32_t size) {
    return size >= 512 && size <= 65536 && (size & (size - 1)) == 0;
}

/// The log's running checksum, over pairs of 32-bit words.
struct Checksum {
    void Add(std::string_view bytes, bool isBigEndian) {
        for (std::size_t at = 0; at + 8 <= bytes.size(); at += 8) {
            first += Word(bytes, at, isBigEndian) + second;
            second += Word(bytes, at + 4, isBigEndian) + first;
        }
    }

    bool operator==(const Checksum&) const = default;

    std::uint32_t first = 0;
    std::uint32_t second = 0;
};

struct Frame {
    std::uint32_t pageNumber = 0;
    /// The size of the database in pages after a commit, and 0 in a frame that commits nothing.
    std::uint32_t pagesAfterCommit = 0;
    std::string_view page;
    /// Whether the frame belongs to the log's present run and its checksum holds, from the one stored before it.
    bool isSound = false;
};

struct WriteAheadLog {
    std::uint32_t pageSize = 0;
    /// Whether SQLite would read the log at all.
    bool isHeaderSound = false;
    /// Its whole frames, in order.
    std::vector<Frame> frames;
};

WriteAheadLog ReadLog(std::string_view bytes) {
    WriteAheadLog log;
    if (bytes.size() < LogHeaderSize) return log;
    const std::uint32_t magic = BigEndian(bytes, 0, 4);
    const bool isBigEndian = magic == (LogMagic | 1);
    log.pageSize = BigEndian(bytes, 8, 4);
    if (!IsPageSize(log.pageSize)) return log;
    Checksum stored{BigEndian(bytes, 24, 4), BigEndian(bytes, 28, 4)};
    Checksum header;
    header.Add(bytes.substr(0, 24), isBigEndian);
    log.isHeaderSound = (magic & ~1u) == LogMagic && BigEndian(bytes, 4, 4) == LogVersion && header == stored;

    const std::string_view salts = bytes.substr(16, 8);
    for (std::size_t at = LogHeaderSize; at + FrameHeaderSize + log.pageSize <= bytes.size();
         at += FrameHeaderSize + log.pageSize) {
        Frame frame{BigEndian(bytes, at, 4), BigEndian(bytes, at + 4, 4),
                    bytes.substr(at + FrameHeaderSize, log.pageSize)};
        Checksum sum = stored;
        sum.Add(bytes.substr(at, 8), isBigEndian);
        sum.Add(frame.page, isBigEndian);
        stored = {BigEndian(bytes, at + 16, 4), BigEndian(bytes, at + 20, 4)};
        frame.isSound = frame.pageNumber != 0 && bytes.substr(at + 8, 8) == salts && sum == stored;
        log.frames.push_back(frame);
    }
    return log;
}

/// The newest copy of each page, numbered from 1, and what the database says of itself.
struct Pages {
    std::vector<std::string_view> pages;
    std::uint32_t usableSize = 0;
    std::set<std::uint32_t> freePages;

    std::string_view At(std::uint64_t number) const {
        return number >= 1 && number < pages.size() + 1 ? pages[number - 1] : std::string_view();
    }
};

std::optional<std::uint32_t> FilePageSize(std::string_view file) {
    if (file.size() < FileHeaderSize || !file.starts_with(FileMagic)) return std::nullopt;
    const std::uint32_t size = BigEndian(file, 16, 2);
    return size == 1 ? 65536 : size;
}

/// The file's pages with the log's commits laid over them: those of SQLite's own reading, and past a damaged frame
/// those of each later commit whose frames are sound, which SQLite would drop.
Pages LayPages(std::string_view file, const WriteAheadLog& log, std::uint32_t pageSize) {
    Pages pages;
    std::uint32_t pageCount = 0;
    for (std::size_t at = 0; at + pageSize <= file.size(); at += pageSize)
        pages.pages.push_back(file.substr(at, pageSize));
    if (const std::string_view first = pages.At(1);
        !first.empty() && FilePageSize(first) && BigEndian(first, 24, 4) == BigEndian(first, 92, 4)) {
        pageCount = BigEndian(first, 28, 4);
    }

    if (log.pageSize == pageSize) {
        std::vector<const Frame*> pending;
        for (const Frame& frame : log.frames) {
            if (!frame.isSound) continue;
            pending.push_back(&frame);
            if (frame.pagesAfterCommit == 0) continue;
            for (const Frame* written : pending) {
                if (written->pageNumber > pages.pages.size()) pages.pages.resize(written->pageNumber);
                pages.pages[written->pageNumber - 1] = written->page;
            }
            pending.clear();
            pageCount = frame.pagesAfterCommit;
        }
    }
    if (pageCount != 0 && pageCount < pages.pages.size()) pages.pages.resize(pageCount);

    const std::string_view first = pages.At(1);
    const bool hasHeader = !first.empty() && FilePageSize(first) == pageSize;
    pages.usableSize = pageSize - (hasHeader ? static_cast<std::uint8_t>(first[20]) : 0);
    if (!hasHeader) return pages;
    // Pages on the free list may still hold cells of rows since deleted.
    std::uint32_t trunk = BigEndian(first, 32, 4);
    while (trunk != 0 && pages.freePages.insert(trunk).second) {
        const std::string_view page = pages.At(trunk);
        if (page.size() < 8) break;
        const std::uint32_t leafCount = BigEndian(page, 4, 4);
        for (std::uint32_t index = 0; index < leafCount && 8 + 4 * (index + 1) <= page.size(); ++index) {
            pages.freePages.insert(BigEndian(page, 8 + 4 * index, 4));
        }
        trunk = BigEndian(page, 0, 4);
    }
    return pages;
}

/// Reads SQLite's variable-length integer, moving past it; nothing when it runs past the end.
std::optional<std::uint64_t> ReadVarint(std::string_view bytes, std::size_t& at) {
    std::uint64_t value = 0;
    for (int index = 0; index < 9; ++index) {
        if (at >= bytes.size()) return std::nullopt;
        const auto byte = static_cast<std::uint8_t>(bytes[at++]);
        if (index == 8) return value << 8 | byte;
        value = value << 7 | (byte & 0x7F);
        if ((byte & 0x80) == 0) return value;
    }
    return value;
}

/// The payload of a cell, its part on the page followed by its chain of overflow pages; nothing when it breaks off.
std::optional<std::string> ReadPayload(const Pages& pages, std::string_view page, std::size_t at, std::uint64_t size) {
    const std::uint64_t usable = pages.usableSize;
    const std::uint64_t mostLocal = usable - 35;
    const std::uint64_t leastLocal = (usable - 12) * 32 / 255 - 23;
    std::uint64_t local = size;
    if (size > mostLocal) {
        const std::uint64_t spread = leastLocal + (size - leastLocal) % (usable - 4);
        local = spread <= mostLocal ? spread : leastLocal;
    }
    if (at + local + (local < size ? 4 : 0) > page.size()) return std::nullopt;
    std::string payload(page.substr(at, local));
    if (local == size) return payload;

    std::uint32_t next = BigEndian(page, at + local, 4);
    std::set<std::uint32_t> visited;
    while (payload.size() < size) {
        const std::string_view overflow = pages.At(next);
        if (overflow.size() < usable || !visited.insert(next).second) return std::nullopt;
        const std::uint64_t count = std::min<std::uint64_t>(usable - 4, size - payload.size());
        payload.append(overflow.substr(4, count));
        next = BigEndian(overflow, 0, 4);
    }
    return payload;
}

std::optional<StoredValue> ReadValue(std::string_view body, std::uint64_t type) {
    if (type >= 13 && type % 2 == 1) return std::string(body);
    if (type == 0) return std::numeric_limits<float>::quiet_NaN();
    if (type == 8 || type == 9) return static_cast<int>(type - 8);
    if (type == 7) {
        const std::uint64_t bits = std::uint64_t{BigEndian(body, 0, 4)} << 32 | BigEndian(body, 4, 4);
        double value = 0;
        std::memcpy(&value, &bits, sizeof value);
        return static_cast<float>(value);
    }
    if (type < 1 || type > 6) return std::nullopt;
    // Big-endian two's complement: the first byte carries the sign.
    std::int64_t value = static_cast<std::uint8_t>(body[0]);
    if (value >= 0x80) value -= 0x100;
    for (std::size_t index = 1; index < body.size(); ++index)
        value = value << 8 | static_cast<std::uint8_t>(body[index]);
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(value);
}

std::uint64_t BodySize(std::uint64_t type) {
    constexpr std::uint64_t sizes[] = {0, 1, 2, 3, 4, 6, 8, 8, 0, 0};
    return type < 10 ? sizes[type] : (type - 12) / 2;
}

/// A record of the store's table: a text key and a number or text value.
std::optional<std::pair<std::string, StoredValue>> ReadEntry(std::string_view record) {
    std::size_t at = 0;
    const std::optional<std::uint64_t> headerSize = ReadVarint(record, at);
    if (!headerSize || *headerSize > record.size()) return std::nullopt;
    std::vector<std::uint64_t> types;
    while (at < *headerSize) {
        const std::optional<std::uint64_t> type = ReadVarint(record, at);
        if (!type || types.size() == 2) return std::nullopt;
        types.push_back(*type);
    }
    if (at != *headerSize || types.size() != 2 || types[0] < 13 || types[0] % 2 == 0 || types[1] == 10 ||
        types[1] == 11 || (types[1] >= 12 && types[1] % 2 == 0) ||
        at + BodySize(types[0]) + BodySize(types[1]) != record.size()) {
        return std::nullopt;
    }
    const std::string_view key = record.substr(at, BodySize(types[0]));
    std::optional<StoredValue> value = ReadValue(record.substr(at + key.size()), types[1]);
    if (!value) return std::nullopt;
    return std::pair(std::string(key), std::move(*value));
}

/// The entries in the cells of a leaf page of a table, each with its row number.
void ReadLeaf(const Pages& pages, std::uint32_t number,
              std::map<std::string, std::pair<std::uint64_t, StoredValue>, std::less<>>& found) {
    const std::string_view page = pages.At(number);
    const std::size_t header = number == 1 ? FileHeaderSize : 0;
    if (page.size() < header + 8 || static_cast<std::uint8_t>(page[header]) != TableLeafPage) return;
    const std::uint32_t cellCount = BigEndian(page, header + 3, 2);
    for (std::uint32_t index = 0; index < cellCount && header + 8 + 2 * (index + 1) <= page.size(); ++index) {
        std::size_t at = BigEndian(page, header + 8 + 2 * index, 2);
        const std::optional<std::uint64_t> size = ReadVarint(page, at);
        const std::optional<std::uint64_t> row = ReadVarint(page, at);
        if (!size || !row || *size > LargestPayload) continue;
        const std::optional<std::string> payload = ReadPayload(pages, page, at, *size);
        if (!payload) continue;
        std::optional<std::pair<std::string, StoredValue>> entry = ReadEntry(*payload);
        if (!entry) continue;
        // A key that was written again took a higher row number than its older copies.
        const auto [kept, isNew] = found.try_emplace(std::move(entry->first), *row, entry->second);
        if (!isNew && kept->second.first < *row) kept->second = {*row, std::move(entry->second)};
    }
}

StoredEntries ReadEntries(const Pages& pages) {
    std::map<std::string, std::pair<std::uint64_t, StoredValue>, std::less<>> found;
    if (pages.usableSize < 480) return {};
    for (std::uint32_t number = 1; number <= pages.pages.size(); ++number) {
        if (!pages.freePages.contains(number)) ReadLeaf(pages, number, found);
    }
    StoredEntries entries;
    for (auto& [key, value] : found) entries.emplace(key, std::move(value.second));
    return entries;
}

}  // namespace

bool HasDamagedFrames(std::string_view log) {
    const WriteAheadLog written = ReadLog(log);
    if (written.frames.empty()) return false;
    bool isCut = !written.isHeaderSound;
    for (const Frame& frame : written.frames) {
        if (!frame.isSound) {
            isCut = true;
        } else if (isCut && frame.pagesAfterCommit != 0) {
            return true;
        }
    }
    return false;
}

StoredEntries SalvageEntries(std::string_view file, std::string_view log) {
    const WriteAheadLog written = ReadLog(log);
    if (const std::optional<std::uint32_t> size = FilePageSize(file); size && IsPageSize(*size)) {
        return ReadEntries(LayPages(file, written, *size));
    }
    if (IsPageSize(written.pageSize)) return ReadEntries(LayPages(file, written, written.pageSize));
    // Without a header to say it, the page size is the one under which the most entries written.
    StoredEntries best;
    for (std::uint32_t size = 512; size <= 65536; size *= 2) {
        StoredEntries entries = ReadEntries(LayPages(file, written, size));
        if (entries.size() > best.size()) best = std::move(entries);
    }
    return best;
}

}  // namespace engine
