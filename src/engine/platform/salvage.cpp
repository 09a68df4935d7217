#include "engine/platform/salvage.h"

#include <algorithm>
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

/// The frames of the log read under one page size and byte order. The present run is that of the header's salts while
/// the header holds, and otherwise that of the first frame's, chained from the checksum that the header stored.
WriteAheadLog ReadFrames(std::string_view bytes, std::uint32_t pageSize, bool isBigEndian) {
    WriteAheadLog log;
    log.pageSize = pageSize;
    Checksum stored{BigEndian(bytes, 24, 4), BigEndian(bytes, 28, 4)};
    Checksum header;
    header.Add(bytes.substr(0, 24), isBigEndian);
    const std::uint32_t magic = BigEndian(bytes, 0, 4);
    log.isHeaderSound = magic == (LogMagic | (isBigEndian ? 1 : 0)) && BigEndian(bytes, 4, 4) == LogVersion &&
                        BigEndian(bytes, 8, 4) == pageSize && header == stored;
    const std::size_t saltsAt = log.isHeaderSound ? 16 : LogHeaderSize + 8;
    if (saltsAt + 8 > bytes.size()) return log;
    const std::string_view salts = bytes.substr(saltsAt, 8);
    for (std::size_t at = LogHeaderSize; at + FrameHeaderSize + pageSize <= bytes.size();
         at += FrameHeaderSize + pageSize) {
        Frame frame{BigEndian(bytes, at, 4), BigEndian(bytes, at + 4, 4), bytes.substr(at + FrameHeaderSize, pageSize)};
        Checksum sum = stored;
        sum.Add(bytes.substr(at, 8), isBigEndian);
        sum.Add(frame.page, isBigEndian);
        stored = {BigEndian(bytes, at + 16, 4), BigEndian(bytes, at + 20, 4)};
        frame.isSound = frame.pageNumber != 0 && bytes.substr(at + 8, 8) == salts && sum == stored;
        log.frames.push_back(frame);
    }
    return log;
}

std::size_t SoundFrames(const WriteAheadLog& log) {
    return static_cast<std::size_t>(
        std::count_if(log.frames.begin(), log.frames.end(), [](const Frame& frame) { return frame.isSound; }));
}

/// The log as SQLite reads it where its header holds. Where the header is damaged, SQLite takes the log for empty; its
/// frames are then read under the page size of the file, or of the header, and the byte order that most frames hold in.
WriteAheadLog ReadLog(std::string_view bytes, std::optional<std::uint32_t> filePageSize) {
    if (bytes.size() < LogHeaderSize) return {};
    const std::uint32_t magic = BigEndian(bytes, 0, 4);
    const std::uint32_t headerPageSize = BigEndian(bytes, 8, 4);
    WriteAheadLog best;
    for (const bool isBigEndian : {(magic & 1) != 0, (magic & 1) == 0}) {
        for (const std::uint32_t pageSize : {headerPageSize, filePageSize.value_or(0)}) {
            if (!IsPageSize(pageSize)) continue;
            WriteAheadLog log = ReadFrames(bytes, pageSize, isBigEndian);
            if (log.isHeaderSound) return log;
            if (best.pageSize == 0 || SoundFrames(log) > SoundFrames(best)) best = std::move(log);
        }
    }
    return best;
}

/// The newest copy of each page, numbered from 1, and what the database says of itself.
struct Pages {
    std::vector<std::string_view> pages;
    std::uint32_t usableSize = 0;
    std::set<std::uint32_t> freePages;

    /// The pages already read as part of an overflow chain: a page belongs to one chain at most, so a crafted file
    /// cannot make the same pages be read for every cell.
    std::vector<bool> claimed;

    std::string_view At(std::uint64_t number) const {
        return number >= 1 && number < pages.size() + 1 ? pages[number - 1] : std::string_view();
    }
};

std::optional<std::uint32_t> FilePageSize(std::string_view file) {
    if (file.size() < FileHeaderSize || !file.starts_with(FileMagic)) return std::nullopt;
    const std::uint32_t size = BigEndian(file, 16, 2);
    if (size == 1) return 65536;
    return IsPageSize(size) ? std::optional(size) : std::nullopt;
}

/// The file's pages with the log's commits laid over them: those of SQLite's own reading, and past a damaged frame
/// those of each later commit whose frames are sound, which SQLite would drop.
Pages LayPages(std::string_view file, const WriteAheadLog& log, std::uint32_t pageSize) {
    Pages pages;
    std::uint32_t pageCount = 0;
    for (std::size_t at = 0; at + pageSize <= file.size(); at += pageSize)
        pages.pages.push_back(file.substr(at, pageSize));
    // The header's page count is not trusted: the pages that the file holds are read. A log can add no more pages
    // than it has frames, so a frame that names a page past those is damage.
    const std::size_t mostPages = pages.pages.size() + log.frames.size();

    if (log.pageSize == pageSize) {
        std::vector<const Frame*> pending;
        for (const Frame& frame : log.frames) {
            if (!frame.isSound || frame.pageNumber > mostPages) continue;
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
    // A commit of the log says how many pages the database has after it: those past that are left over.
    if (pageCount != 0 && pageCount < pages.pages.size()) pages.pages.resize(pageCount);
    pages.claimed.resize(pages.pages.size() + 1);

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

/// How much of a payload of that size stays on its leaf page; the rest goes to overflow pages.
std::uint64_t LocalSize(std::uint64_t usable, std::uint64_t size) {
    const std::uint64_t mostLocal = usable - 35;
    if (size <= mostLocal) return size;
    const std::uint64_t leastLocal = (usable - 12) * 32 / 255 - 23;
    const std::uint64_t spread = leastLocal + (size - leastLocal) % (usable - 4);
    return spread <= mostLocal ? spread : leastLocal;
}

/// The payload of a cell, its local part at `at` followed by its chain of overflow pages, each of which it claims;
/// nothing when the chain breaks off or runs into a page that another chain claimed.
std::optional<std::string> ReadPayload(Pages& pages, std::string_view page, std::size_t at, std::uint64_t local,
                                       std::uint64_t size) {
    const std::uint64_t usable = pages.usableSize;
    std::string payload(page.substr(at, local));
    if (local == size) return payload;
    std::uint32_t next = BigEndian(page, at + local, 4);
    while (payload.size() < size) {
        const std::string_view overflow = pages.At(next);
        if (overflow.size() < usable || pages.claimed[next]) return std::nullopt;
        pages.claimed[next] = true;
        const std::uint64_t count = std::min<std::uint64_t>(usable - 4, size - payload.size());
        payload.append(overflow.substr(4, count));
        next = BigEndian(overflow, 0, 4);
    }
    return payload;
}

/// Whether the bytes from `start` to `end` overlap a cell already read on the page.
bool Overlaps(const std::map<std::size_t, std::size_t>& cells, std::size_t start, std::size_t end) {
    const auto after = cells.lower_bound(start);
    if (after != cells.end() && after->first < end) return true;
    return after != cells.begin() && std::prev(after)->second > start;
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
    // Saturated, as the store reads it from a sound file.
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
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

/// The entries in the cells of a leaf page of a table, each with its row number. Cells of a sound page never overlap,
/// so one that does is left out, and a page's cells cost no more than its size to read.
void ReadLeaf(Pages& pages, std::uint32_t number,
              std::map<std::string, std::pair<std::uint64_t, StoredValue>, std::less<>>& found) {
    const std::string_view page = pages.At(number);
    const std::size_t header = number == 1 ? FileHeaderSize : 0;
    if (page.size() < header + 8 || static_cast<std::uint8_t>(page[header]) != TableLeafPage) return;
    const std::uint32_t cellCount = BigEndian(page, header + 3, 2);
    std::map<std::size_t, std::size_t> cells;
    for (std::uint32_t index = 0; index < cellCount && header + 8 + 2 * (index + 1) <= page.size(); ++index) {
        const std::size_t start = BigEndian(page, header + 8 + 2 * index, 2);
        std::size_t at = start;
        const std::optional<std::uint64_t> size = ReadVarint(page, at);
        const std::optional<std::uint64_t> row = ReadVarint(page, at);
        if (!size || !row || *size > LargestPayload) continue;
        const std::uint64_t local = LocalSize(pages.usableSize, *size);
        const std::size_t end = at + local + (local < *size ? 4 : 0);
        if (end > page.size() || Overlaps(cells, start, end)) continue;
        cells.emplace(start, end);
        const std::optional<std::string> payload = ReadPayload(pages, page, at, local, *size);
        if (!payload) continue;
        std::optional<std::pair<std::string, StoredValue>> entry = ReadEntry(*payload);
        if (!entry) continue;
        // A key that was written again took a higher row number than its older copies.
        const auto [kept, isNew] = found.try_emplace(std::move(entry->first), *row, entry->second);
        if (!isNew && kept->second.first < *row) kept->second = {*row, std::move(entry->second)};
    }
}

StoredEntries ReadEntries(Pages pages) {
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

LogDamage FindLogDamage(std::string_view log, std::string_view fileHeader) {
    const WriteAheadLog written = ReadLog(log, FilePageSize(fileHeader));
    bool isCut = !written.isHeaderSound;
    for (const Frame& frame : written.frames) {
        if (!frame.isSound) {
            isCut = true;
        } else if (isCut && frame.pagesAfterCommit != 0) {
            return written.isHeaderSound ? LogDamage::Frames : LogDamage::Header;
        }
    }
    return LogDamage::None;
}

StoredEntries SalvageEntries(std::string_view file, std::string_view log) {
    const WriteAheadLog written = ReadLog(log, FilePageSize(file));
    if (const std::optional<std::uint32_t> size = FilePageSize(file)) {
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
