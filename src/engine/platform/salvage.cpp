#include "engine/platform/salvage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <set>
#include <vector>

#include "engine/platform/utf8.h"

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

/// The log read under one page size, in the byte order of its header, or the one that most frames hold in where the
/// header is damaged, in which case SQLite takes the log for empty.
WriteAheadLog ReadLogUnderPageSize(std::string_view bytes, std::uint32_t pageSize) {
    if (bytes.size() < LogHeaderSize || !IsPageSize(pageSize)) return {};
    const std::uint32_t magic = BigEndian(bytes, 0, 4);
    WriteAheadLog best;
    for (const bool isBigEndian : {(magic & 1) != 0, (magic & 1) == 0}) {
        WriteAheadLog log = ReadFrames(bytes, pageSize, isBigEndian);
        if (log.isHeaderSound) return log;
        if (best.pageSize == 0 || SoundFrames(log) > SoundFrames(best)) best = std::move(log);
    }
    return best;
}

/// The log as SQLite reads it where its header holds, and otherwise under the page size of the file.
WriteAheadLog ReadLogBesideFile(std::string_view bytes, std::optional<std::uint32_t> filePageSize) {
    if (bytes.size() < LogHeaderSize) return {};
    WriteAheadLog log = ReadLogUnderPageSize(bytes, BigEndian(bytes, 8, 4));
    if (log.isHeaderSound || !filePageSize) return log;
    WriteAheadLog underFile = ReadLogUnderPageSize(bytes, *filePageSize);
    return log.pageSize == 0 || SoundFrames(underFile) >= SoundFrames(log) ? underFile : log;
}

/// The newest copy of each page, numbered from 1, and what the database says of itself.
struct Pages {
    std::vector<std::string_view> pages;
    std::uint32_t usableSize = 0;
    /// 1 for UTF-8, 2 and 3 for UTF-16 little- and big-endian.
    std::uint32_t textEncoding = 1;
    /// Pages that hold no entries: those of the free list that no tree reaches, and the schema's.
    std::set<std::uint32_t> skippedPages;

    /// The pages already read as part of an overflow chain. Two chains that meet are each read whole, as SQLite reads
    /// them, but only for as long as the pages read again are fewer than the pages there are, so that a crafted file
    /// cannot make the same pages be read for every cell.
    std::vector<bool> claimed;
    std::size_t readsAgainLeft = 0;
    /// The chain that read each page last, by number, so that a chain that runs into itself ends.
    std::vector<std::uint32_t> lastChain;
    std::uint32_t chains = 0;

    /// Forgets the chains read so far.
    void Unclaim() {
        std::fill(claimed.begin(), claimed.end(), false);
        readsAgainLeft = pages.size();
    }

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

/// Which of the log's commits are laid over the file.
enum class LogReading {
    /// Those before its first damaged frame, as SQLite reads them, and none when its header is damaged.
    AsSqlite,
    /// Every commit, past damaged frames too, with the sound frames of each.
    EveryWholeCommit,
};

/// The file's pages with the log's commits laid over them.
Pages LayPages(std::string_view file, const WriteAheadLog& log, std::uint32_t pageSize, LogReading reading) {
    Pages pages;
    std::uint32_t pageCount = 0;
    for (std::size_t at = 0; at + pageSize <= file.size(); at += pageSize)
        pages.pages.push_back(file.substr(at, pageSize));
    // The header's page count is not trusted: the pages that the file holds are read. A log can add no more pages
    // than it has frames, so a frame that names a page past those is damage.
    const std::size_t mostPages = pages.pages.size() + log.frames.size();

    if (log.pageSize == pageSize && (reading == LogReading::EveryWholeCommit || log.isHeaderSound)) {
        std::vector<const Frame*> pending;
        bool isCommitSound = true;
        for (const Frame& frame : log.frames) {
            const bool isSound = frame.isSound && frame.pageNumber <= mostPages;
            if (!isSound && reading == LogReading::AsSqlite) break;
            // A commit is laid whole or not at all: its sound frames hold pages that its damaged one was written with.
            // A damaged frame that ends a commit says nothing true of where it ends, so the commit runs on to the next
            // one that ends, and both are left out.
            isCommitSound = isCommitSound && isSound;
            if (isSound) pending.push_back(&frame);
            if (!isSound || frame.pagesAfterCommit == 0) continue;
            if (isCommitSound) {
                for (const Frame* written : pending) {
                    if (written->pageNumber > pages.pages.size()) pages.pages.resize(written->pageNumber);
                    pages.pages[written->pageNumber - 1] = written->page;
                }
                pageCount = frame.pagesAfterCommit;
            }
            pending.clear();
            isCommitSound = true;
        }
    }
    // A commit of the log says how many pages the database has after it: those past that are left over.
    if (pageCount != 0 && pageCount < pages.pages.size()) pages.pages.resize(pageCount);
    pages.claimed.resize(pages.pages.size() + 1);
    pages.lastChain.resize(pages.pages.size() + 1);
    pages.readsAgainLeft = pages.pages.size();

    const std::string_view first = pages.At(1);
    const bool hasHeader = !first.empty() && first.starts_with(FileMagic);
    pages.usableSize = pageSize - (hasHeader ? static_cast<std::uint8_t>(first[20]) : 0);
    if (hasHeader) pages.textEncoding = BigEndian(first, 56, 4);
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

/// The payload of a cell, its local part at `at` followed by its chain of overflow pages, each of which it claims and
/// adds to `chain` unless another chain claimed it; nothing when the chain breaks off, runs into itself, or runs into
/// a page that another chain claimed once the pages read again have used up their share.
std::optional<std::string> ReadPayload(Pages& pages, std::string_view page, std::size_t at, std::uint64_t local,
                                       std::uint64_t size, std::vector<std::uint32_t>& chain) {
    const std::uint64_t usable = pages.usableSize;
    std::string payload(page.substr(at, local));
    if (local == size) return payload;
    std::uint32_t next = BigEndian(page, at + local, 4);
    const std::uint32_t number = ++pages.chains;
    while (payload.size() < size) {
        const std::string_view overflow = pages.At(next);
        if (overflow.size() < usable || pages.lastChain[next] == number) return std::nullopt;
        pages.lastChain[next] = number;
        if (!pages.claimed[next]) {
            pages.claimed[next] = true;
            chain.push_back(next);
        } else if (pages.readsAgainLeft-- == 0) {
            pages.readsAgainLeft = 0;
            return std::nullopt;
        }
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

/// A column of a record: its serial type and its body.
struct Column {
    std::uint64_t type = 0;
    std::string_view body;

    bool IsText() const { return type >= 13 && type % 2 == 1; }
    bool IsInteger() const { return type >= 1 && type <= 6; }
};

/// The columns of a record, or nothing when its header does not match its size.
std::optional<std::vector<Column>> ReadRecord(std::string_view record) {
    std::size_t at = 0;
    const std::optional<std::uint64_t> headerSize = ReadVarint(record, at);
    if (!headerSize || *headerSize > record.size()) return std::nullopt;
    std::vector<Column> columns;
    std::size_t body = *headerSize;
    while (at < *headerSize) {
        const std::optional<std::uint64_t> type = ReadVarint(record, at);
        if (!type || *type == 10 || *type == 11 || body + BodySize(*type) > record.size()) return std::nullopt;
        columns.push_back({*type, record.substr(body, BodySize(*type))});
        body += BodySize(*type);
    }
    if (at != *headerSize || body != record.size()) return std::nullopt;
    return columns;
}

/// A text in the database's encoding, as UTF-8; a lone surrogate stands for the replacement character.
std::string TextOf(std::string_view bytes, std::uint32_t encoding) {
    if (encoding != 2 && encoding != 3) return std::string(bytes);
    const auto unit = [&](std::size_t at) {
        const auto first = static_cast<std::uint8_t>(bytes[at]);
        const auto second = static_cast<std::uint8_t>(bytes[at + 1]);
        return static_cast<char32_t>(encoding == 2 ? second << 8 | first : first << 8 | second);
    };
    std::string text;
    for (std::size_t at = 0; at + 2 <= bytes.size(); at += 2) {
        char32_t code = unit(at);
        if (code >= 0xD800 && code < 0xDC00 && at + 4 <= bytes.size() && unit(at + 2) >= 0xDC00 &&
            unit(at + 2) < 0xE000) {
            code = 0x10000 + ((code - 0xD800) << 10 | (unit(at + 2) - 0xDC00));
            at += 2;
        } else if (code >= 0xD800 && code < 0xE000) {
            code = ReplacementCharacter;
        }
        AppendUtf8(text, code);
    }
    return text;
}

/// A record of the store's table: a text key and a number or text value, and any columns after them, which are not
/// the store's.
std::optional<std::pair<std::string, StoredValue>> ReadEntry(std::string_view record, std::uint32_t encoding) {
    const std::optional<std::vector<Column>> columns = ReadRecord(record);
    if (!columns || columns->size() < 2 || !(*columns)[0].IsText()) return std::nullopt;
    const Column& value = (*columns)[1];
    if (value.type >= 12 && value.type % 2 == 0) return std::nullopt;
    std::optional<StoredValue> read =
        value.IsText() ? StoredValue(TextOf(value.body, encoding)) : ReadValue(value.body, value.type);
    if (!read) return std::nullopt;
    return std::pair(TextOf((*columns)[0].body, encoding), std::move(*read));
}

std::size_t HeaderOf(std::uint32_t number) {
    return number == 1 ? FileHeaderSize : 0;
}

/// Calls `read` with the row number and payload of each cell of a leaf page of a table; `read` says whether it took
/// the cell. Cells of a sound page never overlap, so one that overlaps a cell taken is left out. SQLite reads each cell
/// on its own, so a damaged pointer into a sound cell must not hide it: a cell that `read` refuses claims neither its
/// bytes nor its overflow pages, until the refused cells have cost a page's worth of reading. Past that they claim
/// what they read, so that a page costs no more to read than its size, that page's worth and its overflow pages once.
template <class Read>
void ForEachCell(Pages& pages, std::uint32_t number, const Read& read) {
    const std::string_view page = pages.At(number);
    const std::size_t header = HeaderOf(number);
    if (page.size() < header + 8 || static_cast<std::uint8_t>(page[header]) != TableLeafPage) return;
    const std::uint32_t cellCount = BigEndian(page, header + 3, 2);
    std::map<std::size_t, std::size_t> cells;
    std::size_t refused = 0;
    for (std::uint32_t index = 0; index < cellCount && header + 8 + 2 * (index + 1) <= page.size(); ++index) {
        // SQLite reads a pointer within the page, whatever its bits above the page's size.
        const std::size_t start = BigEndian(page, header + 8 + 2 * index, 2) & (page.size() - 1);
        std::size_t at = start;
        const std::optional<std::uint64_t> size = ReadVarint(page, at);
        const std::optional<std::uint64_t> row = ReadVarint(page, at);
        if (!size || !row || *size > LargestPayload) continue;
        const std::uint64_t local = LocalSize(pages.usableSize, *size);
        const std::size_t end = at + local + (local < *size ? 4 : 0);
        if (end > page.size() || Overlaps(cells, start, end)) continue;
        std::vector<std::uint32_t> chain;
        const std::optional<std::string> payload = ReadPayload(pages, page, at, local, *size, chain);
        if (payload && read(*row, *payload)) {
            cells.emplace(start, end);
            continue;
        }
        refused += end - start + chain.size() * pages.usableSize;
        if (refused > page.size()) {
            cells.emplace(start, end);
        } else {
            for (const std::uint32_t overflow : chain) pages.claimed[overflow] = false;
        }
    }
}

/// Adds the pages of the tree below `root` that interior pages lead to.
void WalkTree(const Pages& pages, std::uint32_t root, std::set<std::uint32_t>& reached) {
    constexpr std::uint8_t IndexInterior = 0x02;
    constexpr std::uint8_t TableInterior = 0x05;
    std::vector<std::uint32_t> waiting{root};
    while (!waiting.empty()) {
        const std::uint32_t number = waiting.back();
        waiting.pop_back();
        const std::string_view page = pages.At(number);
        if (page.empty() || !reached.insert(number).second) continue;
        const std::size_t header = HeaderOf(number);
        const auto kind = static_cast<std::uint8_t>(page[header]);
        if ((kind != IndexInterior && kind != TableInterior) || page.size() < header + 12) continue;
        waiting.push_back(BigEndian(page, header + 8, 4));
        const std::uint32_t cellCount = BigEndian(page, header + 3, 2);
        for (std::uint32_t index = 0; index < cellCount && header + 12 + 2 * (index + 1) <= page.size(); ++index) {
            const std::size_t cell = BigEndian(page, header + 12 + 2 * index, 2);
            if (cell + 4 <= page.size()) waiting.push_back(BigEndian(page, cell, 4));
        }
    }
}

/// Sets the pages aside that hold no entries. The schema's tree holds records of another layout. The free list is only
/// a hint: a page that a tree reaches is in use whatever the list says, and a list that names one, or a trunk that
/// could be none, is followed no further. Pages on it otherwise may still hold cells of rows since deleted.
void FindSkippedPages(Pages& pages) {
    std::set<std::uint32_t> schema;
    WalkTree(pages, 1, schema);
    std::set<std::uint32_t> inUse = schema;
    for (const std::uint32_t number : schema) {
        ForEachCell(pages, number, [&](std::uint64_t, const std::string& payload) {
            const std::optional<std::vector<Column>> columns = ReadRecord(payload);
            if (columns && columns->size() >= 4 && (*columns)[3].IsInteger()) {
                const std::optional<StoredValue> root = ReadValue((*columns)[3].body, (*columns)[3].type);
                if (root && std::get<int>(*root) > 1) WalkTree(pages, std::get<int>(*root), inUse);
            }
            return columns.has_value();
        });
    }
    // The schema's overflow pages were claimed only to read it.
    pages.Unclaim();
    pages.skippedPages = schema;

    const std::string_view first = pages.At(1);
    if (!first.starts_with(FileMagic)) return;
    const std::uint32_t mostLeaves = pages.usableSize / 4 - 2;
    std::set<std::uint32_t> free;
    std::uint32_t trunk = BigEndian(first, 32, 4);
    while (trunk != 0 && !inUse.contains(trunk) && free.insert(trunk).second) {
        const std::string_view page = pages.At(trunk);
        if (page.size() < 8 || BigEndian(page, 4, 4) > mostLeaves) break;
        std::vector<std::uint32_t> leaves;
        for (std::uint32_t index = 0; index < BigEndian(page, 4, 4); ++index)
            leaves.push_back(BigEndian(page, 8 + 4 * index, 4));
        if (std::ranges::any_of(leaves, [&](std::uint32_t leaf) { return inUse.contains(leaf); })) break;
        free.insert(leaves.begin(), leaves.end());
        trunk = BigEndian(page, 0, 4);
    }
    pages.skippedPages.insert(free.begin(), free.end());
}

/// Whether the bytes read as text in the encoding: whole characters, none of them NUL. Gives the count of characters
/// of ASCII, or nothing where they do not read.
std::optional<std::size_t> AsciiInText(std::string_view bytes, std::uint32_t encoding) {
    const bool isUtf16 = encoding == 2 || encoding == 3;
    if (isUtf16 && bytes.size() % 2 != 0) return std::nullopt;
    std::size_t ascii = 0;
    if (isUtf16) {
        for (const char32_t code : DecodeUtf8(TextOf(bytes, encoding))) {
            if (code == 0 || code == ReplacementCharacter) return std::nullopt;
            ascii += code < 0x80 ? 1 : 0;
        }
        return ascii;
    }
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t start = at;
        const char32_t code = DecodeUtf8(bytes, at);
        if (code == 0 || (code == ReplacementCharacter && bytes.substr(start, at - start) != "\xEF\xBF\xBD")) {
            return std::nullopt;
        }
        ascii += code < 0x80 ? 1 : 0;
    }
    return ascii;
}

/// The encoding of the texts that the records hold: the one under which the most keys read as text, and of those the
/// one with the most characters of ASCII, since a damaged header can name another than the one they were written in.
/// On a tie, the header's.
std::uint32_t EncodingOfKeys(const std::vector<std::pair<std::uint64_t, std::string>>& records, std::uint32_t header) {
    const auto scoreOf = [&](std::uint32_t encoding) {
        std::pair<std::size_t, std::size_t> score;
        for (const auto& [row, payload] : records) {
            const std::optional<std::vector<Column>> columns = ReadRecord(payload);
            if (const std::optional<std::size_t> ascii = AsciiInText(columns->front().body, encoding)) {
                ++score.first;
                score.second += *ascii;
            }
        }
        return score;
    };
    std::uint32_t best = header;
    std::pair<std::size_t, std::size_t> bestScore = scoreOf(header);
    for (const std::uint32_t encoding : {1u, 2u, 3u}) {
        if (const auto score = scoreOf(encoding); score > bestScore) best = encoding, bestScore = score;
    }
    return best;
}

StoredEntries ReadEntries(Pages pages) {
    if (pages.usableSize < 480) return {};
    FindSkippedPages(pages);
    // The records that read as entries, whatever the encoding of their texts.
    std::vector<std::pair<std::uint64_t, std::string>> records;
    for (std::uint32_t number = 1; number <= pages.pages.size(); ++number) {
        if (pages.skippedPages.contains(number)) continue;
        ForEachCell(pages, number, [&](std::uint64_t row, const std::string& payload) {
            if (!ReadEntry(payload, 1)) return false;
            records.emplace_back(row, payload);
            return true;
        });
    }
    const std::uint32_t encoding = EncodingOfKeys(records, pages.textEncoding);
    std::map<std::string, std::pair<std::uint64_t, StoredValue>, std::less<>> found;
    for (const auto& [row, payload] : records) {
        std::optional<std::pair<std::string, StoredValue>> entry = ReadEntry(payload, encoding);
        // A key that was written again took a higher row number than its older copies.
        const auto [kept, isNew] = found.try_emplace(std::move(entry->first), row, entry->second);
        if (!isNew && kept->second.first < row) kept->second = {row, std::move(entry->second)};
    }
    StoredEntries entries;
    for (auto& [key, value] : found) entries.emplace(key, std::move(value.second));
    return entries;
}

/// The file with its last page, where it is cut short, read as far as it goes and the rest as zeros, as SQLite reads
/// it.
std::string WholePages(std::string_view file, std::uint32_t pageSize) {
    std::string whole(file);
    whole.resize((file.size() + pageSize - 1) / pageSize * pageSize, '\0');
    return whole;
}

/// What SQLite itself reads of the store's table, where the file and its log hold it: the file's pages, the last read
/// as far as it goes, with the log's commits before its first damaged frame, as SQLite takes them, read by SQLite up to
/// the first row that it finds damaged, and the last row of each key: a key written again past a damaged key index took
/// a higher row number than its older copy. What it reads of a crafted file is bounded by the file's size.
StoredEntries ReadBySqlite(std::string_view file, std::string_view log) {
    const WriteAheadLog written = ReadLogUnderPageSize(log, log.size() >= LogHeaderSize ? BigEndian(log, 8, 4) : 0);
    const std::uint32_t pageSize = written.isHeaderSound ? written.pageSize : FilePageSize(file).value_or(0);
    if (pageSize == 0) return {};
    const std::string whole = WholePages(file, pageSize);
    const Pages pages = LayPages(whole, written, pageSize, LogReading::AsSqlite);
    std::string image;
    image.reserve(pages.pages.size() * pageSize);
    for (const std::string_view page : pages.pages) {
        image.append(page);
        image.resize(image.size() + pageSize - page.size(), '\0');
    }
    if (image.size() < FileHeaderSize || !image.starts_with(FileMagic)) return {};
    // The image is read with no log, as a file that was never in the log's mode.
    for (const std::size_t version : {18, 19}) {
        if (image[version] == 2) image[version] = 1;
    }

    StoredEntries entries;
    try {
        const Database database = Database::ReadOnlyImage(image);
        Statement rows(database, "SELECT key, value FROM entries ORDER BY rowid");
        // Pointers that name the same cell would read it again for each: no more than the image's worth is read, each
        // row counted as at least the four bytes that a cell and its pointer take.
        std::size_t bytesRead = 0;
        while (bytesRead <= image.size() && rows.NextRow()) {
            std::string key = rows.TextAt(0);
            StoredValue value = rows.ValueAt(1);
            const std::string* text = std::get_if<std::string>(&value);
            bytesRead += 4 + key.size() + (text ? text->size() : sizeof(int));
            entries.insert_or_assign(std::move(key), std::move(value));
        }
    } catch (const DatabaseError&) {
        // SQLite's reading ends at the first damage that it finds.
    }
    return entries;
}

/// The page sizes to read the file and its log under: the file's header and the log's are hints, tried first, and
/// then every other.
std::vector<std::uint32_t> PageSizesToTry(std::string_view file, std::string_view log) {
    std::vector<std::uint32_t> sizes;
    if (const std::optional<std::uint32_t> size = FilePageSize(file)) sizes.push_back(*size);
    if (log.size() >= LogHeaderSize && IsPageSize(BigEndian(log, 8, 4))) sizes.push_back(BigEndian(log, 8, 4));
    for (std::uint32_t size = 512; size <= 65536; size *= 2) {
        if (std::ranges::find(sizes, size) == sizes.end()) sizes.push_back(size);
    }
    return sizes;
}

/// Restores each key that the check names to its value in `consistent`, or removes it where that lacks it, for as
/// long as the check names a key not yet restored. Each key is restored once at most, whatever its value, so the rounds
/// are at most one more than the keys: a value that never equals itself, as NaN, cannot keep them going.
void RestorePiecesThatFail(StoredEntries& entries, const StoredEntries& consistent, const SalvageCheck& check) {
    std::set<std::string, std::less<>> restored;
    for (bool changed = true; changed && check;) {
        changed = false;
        for (const std::string& key : check(entries)) {
            if (restored.contains(key)) continue;
            const auto older = consistent.find(key);
            const auto present = entries.find(key);
            if (older == consistent.end()) {
                if (present == entries.end()) continue;
                entries.erase(present);
            } else {
                entries.insert_or_assign(key, older->second);
            }
            restored.insert(key);
            changed = true;
        }
    }
}

}  // namespace

LogDamage FindLogDamage(std::string_view log, std::string_view fileHeader) {
    const WriteAheadLog written = ReadLogBesideFile(log, FilePageSize(fileHeader));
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

std::string NewestFileHeader(std::string_view fileHeader, std::string_view log) {
    const WriteAheadLog written = ReadLogBesideFile(log, FilePageSize(fileHeader));
    std::string header(fileHeader.substr(0, FileHeaderSize));
    if (!written.isHeaderSound) return header;
    std::optional<std::string_view> pending;
    for (const Frame& frame : written.frames) {
        if (!frame.isSound) break;
        if (frame.pageNumber == 1) pending = frame.page.substr(0, FileHeaderSize);
        if (frame.pagesAfterCommit != 0 && pending) header = *pending;
    }
    return header;
}

StoredEntries SalvageEntries(std::string_view file, std::string_view log, const SalvageCheck& check) {
    // The page size under which the most entries read, of the file's and the log's newest commits together.
    StoredEntries newest;
    StoredEntries consistent;
    std::optional<std::size_t> most;
    for (const std::uint32_t size : PageSizesToTry(file, log)) {
        const WriteAheadLog written = ReadLogUnderPageSize(log, size);
        // A last page cut short still holds the cells before the cut, which SQLite reads as far as it goes.
        const std::string whole = WholePages(file, size);
        StoredEntries entries = ReadEntries(LayPages(whole, written, size, LogReading::EveryWholeCommit));
        StoredEntries asSqlite = ReadEntries(LayPages(whole, written, size, LogReading::AsSqlite));
        const std::size_t count =
            entries.size() + static_cast<std::size_t>(std::ranges::count_if(
                                 asSqlite, [&](const auto& entry) { return !entries.contains(entry.first); }));
        if (most && count <= *most) continue;
        most = count;
        newest = std::move(entries);
        consistent = std::move(asSqlite);
    }
    // What SQLite reads of the files stands, and the readings of the pages add only the entries that it cannot read at
    // all: those of later commits first, then those of the last consistent one. Those are the keys that the check may
    // take back to the last consistent commit.
    StoredEntries salvaged = ReadBySqlite(file, log);
    for (const auto& [key, value] : salvaged) consistent.insert_or_assign(key, value);
    for (auto& [key, value] : newest) salvaged.try_emplace(key, std::move(value));
    for (const auto& [key, value] : consistent) salvaged.try_emplace(key, value);
    RestorePiecesThatFail(salvaged, consistent, check);
    return salvaged;
}

}  // namespace engine
