#include <cmath>
#include <csignal>
#include <limits>

#include <fmt/core.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/platform/database.h"
#include "engine/platform/encoding.h"
#include "engine/platform/files.h"
#include "engine/platform/key_value_store.h"
#include "engine/platform/platform_system.h"
#include "engine/platform/salvage.h"
#include "engine/support/engine_test.h"
#include "engine/support/full_disk.h"

namespace {

namespace fs = std::filesystem;
using engine::KeyValueStore;

constexpr std::size_t PageSize = 4096;
constexpr std::size_t LogHeaderSize = 32;
constexpr std::size_t FrameSize = 24 + PageSize;

/// A save laid out as the game's: a level, upgrades, and gold in a container's chunk that spans several pages.
class StoreDamageTest : public EngineTest {
protected:
    /// Damage done by running the SQL on the file, as another program would.
    std::function<void()> Sql(const char* statement) {
        return [this, statement] {
            const engine::Folder folder(DataFolder());
            const engine::Database database(folder, File());
            database.Execute(statement);
        };
    }

    static constexpr const char* Level = "user lastPlayedLevelIndex";
    static constexpr const char* Upgrade = "user car Scrapper Fuel currentLvl";
    static constexpr const char* KeyList = "dict_formatter_meta_0";
    static constexpr const char* Chunk = "chunk_0_0";

    fs::path File(std::string_view suffix = {}) const {
        return (DataFolder() / engine::PlatformSystem::StoreFileName).concat(suffix);
    }

    /// An empty data folder, and the store open on it.
    void StartAnew() {
        Stop();
        fs::remove_all(DataFolder());
        Restart();
    }

    /// Saves a level at a time, as a player does, so that a log holds one commit for each.
    static void PlayLevels(int count, int first = 1) {
        for (int level = first; level <= count; ++level) {
            KeyValueStore::SetInt(Level, level);
            KeyValueStore::SetInt(Upgrade, level / 2 + 1);
            KeyValueStore::SetFloat("QN_LIFETIME_REVENUE", 0.01f * static_cast<float>(level));
            KeyValueStore::SetString(KeyList, Chunk);
            KeyValueStore::SetString(Chunk, ChunkOf(level));
            ASSERT_TRUE(KeyValueStore::Flush());
        }
    }

    static std::string ChunkOf(int level) { return std::string(14'000, static_cast<char>('A' + level)); }

    /// Plays in a process that then dies without a word, so that the log is left as the last save wrote it.
    void PlayLevelsAndCrash(int count) {
        Stop();
        if (fork() == 0) {
            KeyValueStore::Open(File());
            PlayLevels(count);
            _exit(0);
        }
        wait(nullptr);
    }

    void Damage(std::string_view suffix, const std::function<void(std::string&)>& change) const {
        std::string bytes = engine::ReadFile(File(suffix)).value();
        change(bytes);
        ASSERT_FALSE(engine::WriteFileAtomically(File(suffix), bytes));
    }

    /// Saves three levels and damages one byte of the key index: the open reads the table, and only a write that looks
    /// a key up finds the damage. Gives the damaged file.
    std::string DamageTheKeyIndex(const std::function<void(std::string&, std::size_t)>& change = DamageAnIndexHeader) {
        PlayLevels(3);
        Stop();
        const int indexPage = [&] {
            const engine::Folder folder(DataFolder());
            const engine::Database database(folder, File());
            engine::Statement root(database,
                                   "SELECT rootpage FROM sqlite_master WHERE name = 'sqlite_autoindex_entries_1'");
            return root.NextRow() ? root.IntAt(0) : 0;
        }();
        Damage("", [&](std::string& file) { change(file, (indexPage - 1) * PageSize); });
        return engine::ReadFile(File()).value();
    }

    /// The header of a record in the key index, changed so that it no longer matches the record's size.
    static void DamageAnIndexHeader(std::string& file, std::size_t indexStart) {
        const std::size_t key = file.find("QN_LIFETIME_REVENUE", indexStart);
        ASSERT_EQ(file.at(key - 2), '\x33');
        file[key - 2] = '\xE7';
    }

    /// The one damage handled, after a check that its file is as it was found.
    engine::StoreDamage OnlyDamage(const std::string& file) const {
        const auto& damage = KeyValueStore::Damage();
        EXPECT_EQ(damage.size(), 1u);
        if (damage.empty()) return {};
        EXPECT_EQ(damage[0].setAside, File(".unreadable-1"));
        EXPECT_EQ(engine::Md5Hex(engine::ReadFile(File(".unreadable-1")).value_or("")), engine::Md5Hex(file));
        return damage[0];
    }

    /// That what was kept was also written, that the damage waits to be told over a restart, and that saving goes on.
    void ExpectSavedAgain() {
        const std::vector<std::string> keys = KeyValueStore::Keys();
        const std::vector<engine::StoreDamage> damage = KeyValueStore::Damage();
        KeyValueStore::SetInt("after", 1);
        Restart();
        ASSERT_EQ(KeyValueStore::Damage().size(), damage.size());
        for (std::size_t index = 0; index < damage.size(); ++index) {
            const engine::StoreDamage& kept = KeyValueStore::Damage()[index];
            EXPECT_EQ(kept.setAside, damage[index].setAside);
            EXPECT_EQ(kept.entriesKept, damage[index].entriesKept);
            EXPECT_EQ(kept.foundWriting, damage[index].foundWriting);
        }
        KeyValueStore::ForgetDamage();
        Restart();
        EXPECT_TRUE(KeyValueStore::Damage().empty());
        EXPECT_EQ(KeyValueStore::GetInt("after"), 1);
        EXPECT_EQ(KeyValueStore::Keys().size(), keys.size() + 1);
    }
};

TEST_F(StoreDamageTest, AFileDamagedAtOpenIsSetAsideAndWhatStillReadsIsKept) {
    struct Case {
        const char* name;
        std::function<void(std::string&)> damage;
        bool keepsChunk;
    };
    const Case cases[] = {
        {"header zeroed", [](std::string& file) { std::fill_n(file.begin(), 100, '\0'); }, true},
        {"cut before the chunk's last page", [](std::string& file) { file.resize(file.size() - PageSize); }, false},
        {"a pointer put first on the entries' leaf, into the middle of another cell",
         [](std::string& file) {
             // It names the record header of the revenue's cell, which reads as a cell too short to hold a record.
             const std::size_t leaf = PageSize;
             ASSERT_EQ(file[leaf], '\x0D');
             const std::size_t key = file.find("QN_LIFETIME_REVENUE", leaf);
             ASSERT_LT(key, leaf + PageSize);
             const auto count = static_cast<std::size_t>(static_cast<std::uint8_t>(file[leaf + 4]));
             file.insert(leaf + 8, {static_cast<char>((key - 3 - leaf) >> 8), static_cast<char>(key - 3 - leaf)});
             file.erase(leaf + 8 + 2 * (count + 1), 2);
             file[leaf + 4] = static_cast<char>(count + 1);
         },
         true},
        {"header zeroed and every pointer of the entries' leaf a page further, which SQLite reads within the page",
         [](std::string& file) {
             std::fill_n(file.begin(), 100, '\0');
             const std::size_t leaf = PageSize;
             const auto count = static_cast<std::size_t>(static_cast<std::uint8_t>(file[leaf + 4]));
             for (std::size_t cell = 0; cell < count; ++cell) file[leaf + 8 + 2 * cell] ^= PageSize >> 8;
         },
         true},
    };
    for (const Case& damage : cases) {
        SCOPED_TRACE(damage.name);
        StartAnew();
        PlayLevels(3);
        Stop();
        Damage("", damage.damage);
        const std::string damaged = engine::ReadFile(File()).value();
        Restart();
        ExpectError("set aside");

        const engine::StoreDamage found = OnlyDamage(damaged);
        EXPECT_FALSE(found.foundWriting);
        EXPECT_EQ(found.entriesKept, static_cast<int>(KeyValueStore::Keys().size()));
        EXPECT_EQ(KeyValueStore::GetInt(Level), 3);
        EXPECT_EQ(KeyValueStore::GetInt(Upgrade), 2);
        EXPECT_EQ(KeyValueStore::GetFloat("QN_LIFETIME_REVENUE"), 0.03f);
        // A chunk is whole or not there at all.
        EXPECT_EQ(KeyValueStore::GetString(Chunk, "none"), damage.keepsChunk ? ChunkOf(3) : "none");
        ExpectSavedAgain();
    }
}

TEST_F(StoreDamageTest, ALogIsSalvagedBeforeSqliteCouldDeleteItOrDropItsLastCommits) {
    struct Case {
        const char* name;
        std::string_view damaged;
        std::function<void(std::string&)> damage;
        /// Whether the file holds the same saves already, as those of a game played before, so that what a log cut
        /// within its header lost is told but takes nothing away.
        bool isInFileToo = false;
    };
    const Case cases[] = {
        {"file emptied beside its log", "", [](std::string& file) { file.clear(); }},
        {"a frame of the first save", "-wal",
         [](std::string& log) { log[LogHeaderSize + FrameSize + 24 + 1000] ^= 0x40; }},
        {"the log cut to one byte", "-wal", [](std::string& log) { log.resize(1); }, true},
        {"the log cut to 31 bytes", "-wal", [](std::string& log) { log.resize(31); }, true},
    };
    for (const Case& damage : cases) {
        SCOPED_TRACE(damage.name);
        StartAnew();
        if (damage.isInFileToo) PlayLevels(3);
        PlayLevelsAndCrash(3);
        Damage(damage.damaged, damage.damage);
        const std::string file = engine::ReadFile(File()).value();
        const std::string log = engine::ReadFile(File("-wal")).value();
        Restart();
        ExpectError("set aside");

        EXPECT_EQ(OnlyDamage(file).entriesKept, 5);
        EXPECT_EQ(engine::ReadFile(File(".unreadable-1-wal")), log);
        EXPECT_EQ(KeyValueStore::GetInt(Level), 3);
        EXPECT_EQ(KeyValueStore::GetInt(Upgrade), 2);
        EXPECT_EQ(KeyValueStore::GetString(Chunk), ChunkOf(3));
        ExpectSavedAgain();
    }
}

std::uint32_t BigEndianAt(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t index = 0; index < 4; ++index) value = value << 8 | static_cast<std::uint8_t>(bytes[at + index]);
    return value;
}

void PutBigEndian(std::string& bytes, std::size_t at, std::uint64_t value, std::size_t count) {
    for (std::size_t index = count; index-- > 0; value >>= 8) bytes[at + index] = static_cast<char>(value & 0xFF);
}

std::string Varint(std::uint64_t value) {
    std::string bytes(1, static_cast<char>(value & 0x7F));
    while ((value >>= 7) != 0) bytes.insert(bytes.begin(), static_cast<char>(0x80 | (value & 0x7F)));
    return bytes;
}

/// Appends a frame with the log's salts and a checksum chained from the frame before it, as a writer who means harm
/// would: every check of the frame holds.
void AppendFrame(std::string& log, std::uint32_t pageNumber, std::uint32_t pagesAfterCommit, std::string_view page) {
    const bool isBigEndian = (log[3] & 1) != 0;
    const auto word = [&](std::string_view bytes, std::size_t at) {
        std::uint32_t value = BigEndianAt(bytes, at);
        return isBigEndian ? value : __builtin_bswap32(value);
    };
    const std::size_t stored = log.size() == LogHeaderSize ? 24 : log.size() - FrameSize + 16;
    std::uint32_t first = BigEndianAt(log, stored);
    std::uint32_t second = BigEndianAt(log, stored + 4);
    std::string frame(24, '\0');
    PutBigEndian(frame, 0, pageNumber, 4);
    PutBigEndian(frame, 4, pagesAfterCommit, 4);
    frame.replace(8, 8, log.substr(16, 8));
    const std::string summed = frame.substr(0, 8) + std::string(page);
    for (std::size_t at = 0; at < summed.size(); at += 8) {
        first += word(summed, at) + second;
        second += word(summed, at + 4) + first;
    }
    PutBigEndian(frame, 16, first, 4);
    PutBigEndian(frame, 20, second, 4);
    log += frame;
    log += page;
}

/// Makes the checksums of the log's frames of its present run whole again after a change of their pages, as SQLite
/// would have written them.
void RechainLog(std::string& log) {
    std::string chained = log.substr(0, LogHeaderSize);
    for (std::size_t at = LogHeaderSize; at + FrameSize <= log.size() && log.compare(at + 8, 8, log, 16, 8) == 0;
         at += FrameSize) {
        AppendFrame(chained, BigEndianAt(log, at), BigEndianAt(log, at + 4), log.substr(at + 24, PageSize));
    }
    log.replace(0, chained.size(), chained);
}

/// Changes the log's every copy of the first page, keeping its checksums whole.
void ChangeFirstPagesInLog(std::string& log, const std::function<void(std::string&)>& change) {
    for (std::size_t at = LogHeaderSize; at + FrameSize <= log.size(); at += FrameSize) {
        if (BigEndianAt(log, at) != 1) continue;
        std::string page = log.substr(at + 24, PageSize);
        change(page);
        log.replace(at + 24, PageSize, page);
    }
    RechainLog(log);
}

/// A file of 64 KiB pages whose schema names the store's table, on the second page, a leaf with `pointers` cell
/// pointers that all name one cell, whose payload runs on through a chain of `chain` overflow pages. The cell holds the
/// key "crafted".
std::string CraftedFile(std::size_t pointers, std::size_t chain) {
    constexpr std::size_t Page = 65536;
    constexpr std::size_t LeastLocal = (Page - 12) * 32 / 255 - 23;
    std::string file((2 + chain) * Page, '\0');
    file.replace(0, 16, std::string_view("SQLite format 3\0", 16));
    PutBigEndian(file, 16, 1, 2);
    file[18] = file[19] = 2;
    file[21] = 64, file[22] = 32, file[23] = 32;
    PutBigEndian(file, 24, 1, 4);
    PutBigEndian(file, 28, 2 + chain, 4);
    PutBigEndian(file, 40, 1, 4);
    PutBigEndian(file, 44, 4, 4);
    PutBigEndian(file, 56, 1, 4);
    PutBigEndian(file, 92, 1, 4);
    // The schema's page is a leaf with the table's one record.
    const std::string_view sql = "CREATE TABLE entries (key TEXT, value)";
    std::string schema = std::string{6, 13 + 2 * 5, 13 + 2 * 7, 13 + 2 * 7, 1} + Varint(13 + 2 * sql.size());
    schema[0] = static_cast<char>(schema.size());
    schema += std::string("tableentriesentries") + '\x02' + std::string(sql);
    const std::string schemaCell = Varint(schema.size()) + Varint(1) + schema;
    file[100] = 0x0D;
    PutBigEndian(file, 103, 1, 2);
    PutBigEndian(file, 105, Page - schemaCell.size(), 2);
    PutBigEndian(file, 108, Page - schemaCell.size(), 2);
    file.replace(Page - schemaCell.size(), schemaCell.size(), schemaCell);

    const std::uint64_t size = LeastLocal + chain * (Page - 4);
    const std::string key = "crafted";
    const std::uint64_t valueSize = size - key.size() - 1 - 1 - Varint(13 + 2 * size).size();
    std::string record = Varint(13 + 2 * valueSize);
    record = static_cast<char>(2 + record.size()) + std::string(1, static_cast<char>(13 + 2 * key.size())) + record;
    record += key;
    record.resize(size, 'v');

    std::string cell = Varint(size) + Varint(1) + record.substr(0, LeastLocal);
    cell += std::string(4, '\0');
    PutBigEndian(cell, cell.size() - 4, 3, 4);
    const std::size_t cellAt = Page - cell.size();
    file[Page] = 0x0D;
    PutBigEndian(file, Page + 3, pointers, 2);
    PutBigEndian(file, Page + 5, cellAt, 2);
    for (std::size_t index = 0; index < pointers; ++index) PutBigEndian(file, Page + 8 + 2 * index, cellAt, 2);
    file.replace(Page + cellAt, cell.size(), cell);
    for (std::size_t link = 0; link < chain; ++link) {
        const std::size_t at = (2 + link) * Page;
        PutBigEndian(file, at, link + 1 < chain ? 4 + link : 0, 4);
        file.replace(at + 4, Page - 4, record.substr(LeastLocal + link * (Page - 4), Page - 4));
    }
    return file;
}

TEST_F(StoreDamageTest, DamageThatSqliteStopsAtOrMendsInSilenceIsSalvagedAndTold) {
    struct Case {
        const char* name;
        /// Whether the saves stay in the log, as a crash leaves them, or are copied into the file.
        bool inLog;
        std::function<void()> damage;
        const char* told;
        /// The level kept, and whether all of the save was kept.
        int level;
        bool keepsAll;
    };
    const Case cases[] = {
        {"the log header's page size", true, [&] { Damage("-wal", [](std::string& log) { log[10] ^= 0x10; }); },
         "its log's header is damaged", 3, true},
        {"a salt in the log's header", true, [&] { Damage("-wal", [](std::string& log) { log[17] ^= 0x01; }); },
         "its log's header is damaged", 3, true},
        {"a frame past a damaged one that names the last page there could be", true,
         [&] {
             Damage("-wal", [](std::string& log) {
                 const std::string page = log.substr(LogHeaderSize + 24, PageSize);
                 log[LogHeaderSize + 24 + 1000] ^= 0x40;
                 AppendFrame(log, 0xFFFFFFFF, 0xFFFFFFFF, page);
             });
         },
         "damaged frames", 3, true},
        {"the header's page count at 1", false,
         [&] { Damage("", [](std::string& file) { file[28] = file[29] = file[30] = 0, file[31] = 1; }); }, "set aside",
         3, true},
        {"the schema format at 5", false, [&] { Damage("", [](std::string& file) { file[47] = 5; }); },
         "unknown schema format", 3, true},
        {"the schema format at 255", false, [&] { Damage("", [](std::string& file) { file[47] = '\xFF'; }); },
         "unknown schema format", 3, true},
        {"the version to write at 255", false, [&] { Damage("", [](std::string& file) { file[18] = '\xFF'; }); },
         "unknown version to write", 3, true},
        {"the file cut to 81 bytes", false, [&] { Damage("", [](std::string& file) { file.resize(81); }); },
         "cut short within its first page", 0, false},
        {"the table renamed", false, Sql("ALTER TABLE entries RENAME TO saves"), "not a database", 3, true},
        {"the table dropped", false, Sql("DROP TABLE entries"), "not a database", 0, false},
        {"the free list naming the entries' leaf", false,
         [&] { Damage("", [](std::string& file) { PutBigEndian(file, 32, 2, 4), PutBigEndian(file, 36, 1, 4); }); },
         "malformed", 3, true},
        {"the page size at 32 KiB beside a sound log", true,
         [&] { Damage("", [](std::string& file) { file[16] = 0x80; }); }, "cut short within its first page", 3, true},
        {"the log's first page with the schema format at 1004", true,
         [&] {
             Damage("-wal", [](std::string& log) {
                 ChangeFirstPagesInLog(log, [](std::string& page) { PutBigEndian(page, 44, 1004, 4); });
             });
         },
         "unknown schema format", 3, true},
        {"the log's first page with the version to write at 255", true,
         [&] {
             Damage("-wal",
                    [](std::string& log) { ChangeFirstPagesInLog(log, [](std::string& page) { page[18] = '\xFF'; }); });
         },
         "unknown version to write", 3, true},
        {"the table made anew with a column more", false,
         Sql("CREATE TABLE wider (key TEXT PRIMARY KEY, value, extra); INSERT INTO wider SELECT key, value, 1 FROM "
             "entries; DROP TABLE entries; ALTER TABLE wider RENAME TO entries"),
         "not a database", 3, true},
        {"the schema format at 5 in a database of UTF-16", false,
         [&] {
             std::vector<std::pair<std::string, engine::StoredValue>> rows;
             {
                 const engine::Folder folder(DataFolder());
                 const engine::Database database(folder, File());
                 engine::Statement read(database, "SELECT key, value FROM entries");
                 while (read.NextRow()) rows.emplace_back(read.TextAt(0), read.ValueAt(1));
             }
             fs::remove(File());
             {
                 const engine::Folder folder(DataFolder());
                 const engine::Database database(folder, File());
                 database.Execute(
                     "PRAGMA encoding = 'UTF-16le'; CREATE TABLE entries (key TEXT PRIMARY KEY, value); BEGIN");
                 engine::Statement insert(database, "INSERT INTO entries VALUES (?, ?)");
                 for (const auto& [key, value] : rows) {
                     insert.Bind(1, key);
                     std::visit([&](const auto& each) { insert.Bind(2, each); }, value);
                     insert.Run();
                 }
                 database.Execute("COMMIT");
             }
             Damage("", [](std::string& file) { file[47] = 5; });
         },
         "unknown schema format", 3, true},
        {"the table made anew with other types", false,
         Sql("DROP TABLE entries; CREATE TABLE entries (key INTEGER PRIMARY KEY, value TEXT)"), "not a database", 0,
         false},
        // SQLite takes a file of one byte for one to begin anew, and deletes the log; one of 2 or 8 it writes over.
        {"the file cut to one byte beside its log", true,
         [&] { Damage("", [](std::string& file) { file.resize(1); }); }, "no database beside its log", 3, true},
        {"the file cut to two bytes beside its log", true,
         [&] { Damage("", [](std::string& file) { file.resize(2); }); }, "no database beside its log", 3, true},
        {"the file cut to eight bytes beside its log", true,
         [&] { Damage("", [](std::string& file) { file.resize(8); }); }, "no database beside its log", 3, true},
        {"the file overwritten with text beside its log", true,
         [&] { Damage("", [](std::string& file) { file.assign(5000, 'x'); }); }, "no database beside its log", 3, true},
        // The texts are UTF-8 all the same, and read as UTF-16 they would be other keys.
        {"the log's first page with the text encoding at 2", true,
         [&] {
             Damage("-wal", [](std::string& log) {
                 ChangeFirstPagesInLog(log, [](std::string& page) { PutBigEndian(page, 56, 2, 4); });
             });
         },
         "set aside", 3, true},
    };
    for (const Case& damage : cases) {
        SCOPED_TRACE(damage.name);
        StartAnew();
        if (damage.inLog) {
            PlayLevelsAndCrash(3);
        } else {
            PlayLevels(3);
            Stop();
        }
        damage.damage();
        const std::string file = engine::ReadFile(File()).value();
        const std::optional<std::string> log = engine::ReadFile(File("-wal"));
        Restart();
        ExpectError(damage.told);

        const engine::StoreDamage found = OnlyDamage(file);
        if (log) {
            EXPECT_EQ(engine::ReadFile(File(".unreadable-1-wal")), log);
        }
        EXPECT_EQ(found.entriesKept, damage.keepsAll ? 5 : 0);
        EXPECT_EQ(KeyValueStore::GetInt(Level), damage.level);
        EXPECT_EQ(KeyValueStore::GetString(Chunk, "none"), damage.keepsAll ? ChunkOf(3) : "none");
        ExpectSavedAgain();
    }
}

TEST_F(StoreDamageTest, WhatSqliteReadsStandsAndTheNewerCommitsAddOnlyTheEntriesThatCheckOut) {
    // A chunk checks out when the key list names it, as pieces match the list of them.
    constexpr const char* Unlisted = "chunk_0_1";
    constexpr const char* Sessions = "UserSessions";
    constexpr const char* Third = "third";
    const engine::SalvageCheck check = [](const engine::StoredEntries& entries) {
        const auto list = entries.find(KeyList);
        std::vector<std::string> unsound;
        for (const auto& [key, value] : entries) {
            if (key.starts_with("chunk_") && (list == entries.end() || list->second != engine::StoredValue(key))) {
                unsound.push_back(key);
            }
        }
        return unsound;
    };
    struct Case {
        const char* name;
        /// Whether the store is given the check, as the game gives it.
        bool isChecked;
    };
    for (const Case& damage : {Case{"checked", true}, Case{"unchecked", false}}) {
        SCOPED_TRACE(damage.name);
        StartAnew();
        // Three saves, the third with a new entry on pages of its own, and a fourth of a new level, a chunk that no
        // list names and a count of sessions.
        Stop();
        if (fork() == 0) {
            KeyValueStore::Open(File());
            PlayLevels(2);
            KeyValueStore::SetString(Third, std::string(10'000, 't'));
            PlayLevels(3, 3);
            KeyValueStore::SetInt(Level, 4);
            KeyValueStore::SetString(Unlisted, "unlisted");
            KeyValueStore::SetInt(Sessions, 4);
            _exit(KeyValueStore::Flush() ? 0 : 1);
        }
        wait(nullptr);
        // The first overflow page of the third save's chunk, so that SQLite reads the second save.
        Damage("-wal", [](std::string& log) {
            std::size_t at = LogHeaderSize;
            while (at + FrameSize <= log.size() && log.compare(at + 28, 100, std::string(100, 'D')) != 0)
                at += FrameSize;
            ASSERT_LT(at + FrameSize, log.size());
            log[at + 28] ^= 0x08;
        });
        KeyValueStore::SetSalvageCheck(damage.isChecked ? check : engine::SalvageCheck());
        Restart();
        KeyValueStore::SetSalvageCheck({});
        ExpectError("damaged frames before later commits");
        // The later commits change nothing that SQLite reads, however whole they are, and the damaged one is left
        // out whole: the fourth names the new entry's pages, which only the third wrote.
        EXPECT_FALSE(KeyValueStore::HasKey(Third));
        EXPECT_EQ(KeyValueStore::GetInt(Level), 2);
        EXPECT_TRUE(KeyValueStore::GetString(Chunk) == ChunkOf(2));
        EXPECT_EQ(KeyValueStore::GetString(KeyList), Chunk);
        EXPECT_EQ(KeyValueStore::GetInt(Sessions), 4);
        EXPECT_EQ(KeyValueStore::HasKey(Unlisted), !damage.isChecked);
    }
}

TEST_F(StoreDamageTest, ASalvageEndsWhateverTheValuesThatItTakesFromTheLastConsistentCommit) {
    // A digest that never checks out, and that the last consistent commit holds as null, which reads as NaN: a value
    // that equals no other, not even itself.
    constexpr const char* Digest = "chunk_0_digest";
    int rounds = 0;
    KeyValueStore::SetSalvageCheck([&](const engine::StoredEntries&) {
        if (++rounds > 100) throw std::runtime_error("the salvage goes round without end");
        return std::vector<std::string>{Digest};
    });
    const std::shared_ptr<void> forget(nullptr, [](void*) { KeyValueStore::SetSalvageCheck({}); });
    Stop();
    if (fork() == 0) {
        KeyValueStore::Open(File());
        KeyValueStore::SetFloat(Digest, std::numeric_limits<float>::quiet_NaN());
        KeyValueStore::SetInt(Level, 1);
        bool saved = KeyValueStore::Flush();
        KeyValueStore::SetInt("UserSessions", 1);
        saved = KeyValueStore::Flush() && saved;
        KeyValueStore::SetString(Digest, "not the digest");
        _exit(KeyValueStore::Flush() && saved ? 0 : 1);
    }
    wait(nullptr);
    // A byte of the second commit's page.
    Damage("-wal", [](std::string& log) {
        std::size_t at = LogHeaderSize;
        while (at + FrameSize <= log.size() && log.find("UserSessions", at + 24) >= at + FrameSize) at += FrameSize;
        ASSERT_LT(at + FrameSize, log.size());
        log[at + 24 + 1000] ^= 0x40;
    });
    const std::string file = engine::ReadFile(File()).value();
    Restart();
    ExpectError("damaged frames before later commits");
    EXPECT_LE(rounds, 3);
    EXPECT_EQ(OnlyDamage(file).entriesKept, 3);
    EXPECT_EQ(KeyValueStore::KindOf(Digest), engine::StoredKind::Float);
    EXPECT_TRUE(std::isnan(KeyValueStore::GetFloat(Digest)));
    EXPECT_EQ(KeyValueStore::GetInt(Level), 1);
}

TEST_F(StoreDamageTest, TwoOverflowChainsThatMeetAreEachReadWhole) {
    // An entry before the chunk whose overflow pointer is damaged to name the second page of the chunk's chain, in a
    // file whose header is damaged too, so that SQLite refuses it: as SQLite reads each cell on its own, the chunk
    // reads whole all the same.
    constexpr const char* Before = "before";
    KeyValueStore::SetString(Before, std::string(5000, 'b'));
    ASSERT_TRUE(KeyValueStore::Flush());
    PlayLevels(3);
    Stop();
    Damage("", [](std::string& file) {
        const std::size_t leaf = PageSize;
        ASSERT_EQ(file[leaf], '\x0D');
        const auto pointerAfter = [&](const std::string& key, char letter) {
            const std::size_t at = file.find(key, leaf);
            EXPECT_LT(at, leaf + PageSize) << key;
            return file.find_first_not_of(letter, file.find(letter, at + key.size()));
        };
        const std::size_t chunkPointer = pointerAfter(Chunk, 'D');
        const std::uint32_t firstOverflow = BigEndianAt(file, chunkPointer);
        const std::uint32_t secondOverflow = BigEndianAt(file, (firstOverflow - 1) * PageSize);
        ASSERT_NE(secondOverflow, 0u);
        PutBigEndian(file, pointerAfter(Before, 'b'), secondOverflow, 4);
        std::fill_n(file.begin(), 100, '\0');
    });
    const std::string damaged = engine::ReadFile(File()).value();
    Restart();
    ExpectError("set aside");
    EXPECT_EQ(OnlyDamage(damaged).entriesKept, 6);
    EXPECT_EQ(KeyValueStore::GetString(Chunk), ChunkOf(3));
    EXPECT_EQ(KeyValueStore::GetInt(Level), 3);
    // The damaged entry reads as SQLite reads it: its own letters, then the chunk's.
    const std::string before = KeyValueStore::GetString(Before);
    EXPECT_EQ(before.size(), 5000u);
    EXPECT_EQ(before.front(), 'b');
    EXPECT_EQ(before.back(), 'D');
}

TEST_F(StoreDamageTest, ACraftedFileCostsNoMoreThanItsSizeToSalvage) {
    // Each of the cell's pointers would read its whole chain again: 4 MB each time, as many times as SQLite takes cells
    // on a page.
    Stop();
    const std::string file = CraftedFile(10'000, 64);
    ASSERT_FALSE(engine::WriteFileAtomically(File(), file));
    Restart();
    ExpectError("set aside");
    EXPECT_EQ(OnlyDamage(file).entriesKept, 1);
    // The payload less the key and the record's header of six bytes.
    EXPECT_EQ(KeyValueStore::GetString("crafted"), std::string(8199 + 64 * 65532 - 13, 'v'));
    ExpectSavedAgain();
}

/// What SQLite itself reads of the store's table in a file and its log, from a copy that it opens only to read: the
/// rows up to the first that it finds damaged, the first of each key, as the store reads them. It reads as SQLite's own
/// shell dumps a damaged file, taking a file cut short for as many pages as it holds whatever its header says; a row
/// without a key is a cell that the cut turned to zeros.
engine::StoredEntries ReadBySqlite(std::string_view file, std::string_view log) {
    const TemporaryFolder copy;
    copy.Write("saves.db", file);
    if (!log.empty()) copy.Write("saves.db-wal", log);
    engine::StoredEntries entries;
    try {
        const engine::Folder folder(copy.Path());
        const engine::Database database(folder, copy.Path() / "saves.db", engine::DatabaseAccess::ReadOnly);
        database.Execute("PRAGMA writable_schema = ON");
        engine::Statement read(database, "SELECT key, value FROM entries WHERE key IS NOT NULL");
        while (read.NextRow()) entries.emplace(read.TextAt(0), read.ValueAt(1));
    } catch (const engine::DatabaseError&) {
        // The reading ends where SQLite finds damage.
    }
    return entries;
}

/// The keys that SQLite reads of the file and its log and that the salvage does not keep with SQLite's value, each
/// with the name of the damage and whether it was lost or changed.
std::vector<std::string> LostBySalvage(const std::string& damage, std::string_view file, std::string_view log) {
    const engine::StoredEntries kept = engine::SalvageEntries(file, log);
    std::vector<std::string> lost;
    for (const auto& [key, value] : ReadBySqlite(file, log)) {
        const auto found = kept.find(key);
        const float* number = std::get_if<float>(&value);
        const bool isSame =
            found != kept.end() && found->second.index() == value.index() &&
            (number && std::isnan(*number) ? std::isnan(std::get<float>(found->second)) : found->second == value);
        if (!isSame) lost.push_back(fmt::format("{}: {} {}", damage, key, found == kept.end() ? "lost" : "changed"));
    }
    return lost;
}

TEST_F(StoreDamageTest, ASalvageHoldsEveryEntryThatSqliteReadsOfAFrameWithABitFlippedOrAFileCutShort) {
    // Six saves that a crash left in the log, with one more entry that the last but one empties again, as the claim of
    // an offer does.
    Stop();
    if (fork() == 0) {
        KeyValueStore::Open(File());
        PlayLevels(4);
        KeyValueStore::SetInt("offer", 168);
        PlayLevels(5, 5);
        KeyValueStore::SetInt("offer", 0);
        PlayLevels(6, 6);
        _exit(0);
    }
    wait(nullptr);
    const std::string file = engine::ReadFile(File()).value();
    const std::string log = engine::ReadFile(File("-wal")).value();
    std::vector<std::string> lost;
    std::size_t frames = 0;
    for (std::size_t at = LogHeaderSize; at + FrameSize <= log.size(); at += FrameSize, ++frames) {
        // One bit of the page, at another place in each frame.
        std::string flipped = log;
        flipped[at + 24 + frames * 1021 % PageSize] ^= static_cast<char>(1 << frames % 8);
        std::ranges::move(LostBySalvage(fmt::format("frame {}", frames), file, flipped), std::back_inserter(lost));
    }
    EXPECT_GE(frames, 20u);

    // The same saves copied into the file by a quit, cut at each quarter of a page, and with a cell pointer of the
    // entries' leaf one page further, which SQLite reads within the page.
    Restart();
    Stop();
    ASSERT_FALSE(fs::exists(File("-wal")));
    const std::string quit = engine::ReadFile(File()).value();
    for (std::size_t size = PageSize / 4; size < quit.size(); size += PageSize / 4) {
        std::ranges::move(LostBySalvage(fmt::format("cut at {}", size), quit.substr(0, size), ""),
                          std::back_inserter(lost));
    }
    const std::size_t leaf = PageSize;
    ASSERT_EQ(quit[leaf], '\x0D');
    const std::size_t cells =
        static_cast<std::uint8_t>(quit[leaf + 3]) << 8 | static_cast<std::uint8_t>(quit[leaf + 4]);
    ASSERT_GE(cells, 5u);
    for (std::size_t cell = 0; cell < cells; ++cell) {
        std::string moved = quit;
        moved[leaf + 8 + 2 * cell] ^= static_cast<char>(PageSize >> 8);
        std::ranges::move(LostBySalvage(fmt::format("pointer {}", cell), moved, ""), std::back_inserter(lost));
    }
    EXPECT_THAT(lost, testing::IsEmpty());
}

TEST_F(StoreDamageTest, FramesOfOlderSavesPastTheEndOfTheLogAreNotLaidOverItsNewerPages) {
    PlayLevelsAndCrash(6);
    // The frames of the log up to a commit in its middle once more past its end, as an older log under the same salts
    // leaves them: their checksums chain from one another, but the first does not chain from the log's last frame.
    Damage("-wal", [](std::string& log) {
        std::vector<std::size_t> commitsEnd;
        for (std::size_t at = LogHeaderSize; at + FrameSize <= log.size(); at += FrameSize) {
            if (BigEndianAt(log, at + 4) != 0) commitsEnd.push_back(at + FrameSize);
        }
        ASSERT_GE(commitsEnd.size(), 6u);
        log += log.substr(LogHeaderSize, commitsEnd[commitsEnd.size() / 2] - LogHeaderSize);
    });
    const std::string file = engine::ReadFile(File()).value();
    Restart();
    ExpectError("damaged frames before later commits");
    EXPECT_EQ(OnlyDamage(file).entriesKept, 5);
    EXPECT_EQ(KeyValueStore::GetInt(Level), 6);
    EXPECT_EQ(KeyValueStore::GetInt(Upgrade), 4);
    EXPECT_TRUE(KeyValueStore::GetString(Chunk) == ChunkOf(6));
    ExpectSavedAgain();
}

TEST_F(StoreDamageTest, ASalvageThatCannotBeWrittenLeavesTheFilesAsTheyWereForTheNextStart) {
    PlayLevelsAndCrash(3);
    Damage("-wal", [](std::string& log) { log[LogHeaderSize + FrameSize + 24 + 1000] ^= 0x40; });
    const std::string file = engine::ReadFile(File()).value();
    const std::string log = engine::ReadFile(File("-wal")).value();
    std::string refusal;
    {
        const FullDisk disk(8192);
        refusal = RestartRefusal();
    }
    EXPECT_THAT(refusal, testing::HasSubstr("saves.db' cannot be written: the disk is full"));
    EXPECT_EQ(engine::ReadFile(File()), file);
    EXPECT_EQ(engine::ReadFile(File("-wal")), log);
    EXPECT_FALSE(fs::exists(File(".unreadable-1")));
    for (const fs::directory_entry& entry : fs::directory_iterator(DataFolder())) {
        EXPECT_FALSE(entry.path().filename().string().starts_with(".partial-")) << entry.path();
    }

    Restart();
    ExpectError("set aside");
    EXPECT_EQ(OnlyDamage(file).entriesKept, 5);
    EXPECT_EQ(KeyValueStore::GetInt(Level), 3);
    ExpectSavedAgain();
}

TEST_F(StoreDamageTest, AReplacementThatAKillCutShortIsPutInPlaceAtTheNextStart) {
    struct Case {
        const char* name;
        /// What was set aside before the kill.
        std::vector<std::string_view> setAside;
    };
    const Case cases[] = {{"nothing", {}}, {"the log", {"-wal"}}, {"the log and the file", {"-wal", ""}}};
    for (const Case& cut : cases) {
        SCOPED_TRACE(cut.name);
        StartAnew();
        PlayLevelsAndCrash(3);
        Damage("-wal", [](std::string& log) { log[LogHeaderSize + FrameSize + 24 + 1000] ^= 0x40; });
        const std::string file = engine::ReadFile(File()).value();
        const std::string log = engine::ReadFile(File("-wal")).value();
        Restart();
        ExpectError("set aside");
        Stop();
        // The files as a kill during the renames leaves them: the replacement is whole, and waits under its own name.
        fs::rename(File(), File(".unreadable-1.new"));
        for (const std::string_view suffix : {"-wal", ""}) {
            if (std::ranges::find(cut.setAside, suffix) == cut.setAside.end()) {
                fs::rename(File(".unreadable-1").concat(suffix), File(suffix));
            }
        }

        Restart();
        EXPECT_EQ(OnlyDamage(file).entriesKept, 5);
        EXPECT_EQ(engine::ReadFile(File(".unreadable-1-wal")), log);
        EXPECT_FALSE(fs::exists(File(".unreadable-1.new")));
        EXPECT_FALSE(fs::exists(File(".unreadable-2")));
        EXPECT_EQ(KeyValueStore::GetInt(Level), 3);
        EXPECT_EQ(KeyValueStore::GetString(Chunk), ChunkOf(3));
        ExpectSavedAgain();
    }
}

TEST_F(StoreDamageTest, AFileOfTheSaveThatIsNoPlainFileIsRefusedBeforeAnythingOpensIt) {
    const std::string_view cases[] = {"saves.db", "saves.db-wal", "saves.db-shm", "saved_damage.dat"};
    for (const std::string_view name : cases) {
        SCOPED_TRACE(name);
        StartAnew();
        PlayLevelsAndCrash(3);
        const std::string file = engine::ReadFile(File()).value();
        const std::string log = engine::ReadFile(File("-wal")).value();
        const fs::path odd = DataFolder() / name;
        const fs::path moved = DataFolder() / "moved";
        if (fs::exists(odd)) fs::rename(odd, moved);
        ASSERT_EQ(mkfifo(odd.c_str(), 0600), 0);

        const std::string expected = std::string(name) + "' is a named pipe, where it must be a file of its own";
        EXPECT_THAT(RestartRefusal(), testing::HasSubstr(expected));
        // The store refuses it by itself too, for those of its own files.
        if (name.starts_with("saves.db")) {
            try {
                KeyValueStore::Open(File());
                ADD_FAILURE() << "opened";
            } catch (const std::runtime_error& error) {
                EXPECT_THAT(error.what(), testing::HasSubstr(expected));
            }
        }
        EXPECT_EQ(fs::symlink_status(odd).type(), fs::file_type::fifo);
        for (const auto& [suffix, bytes] : {std::pair("", &file), std::pair("-wal", &log)}) {
            if (File(suffix) != odd) {
                EXPECT_EQ(engine::ReadFile(File(suffix)), *bytes);
            }
        }
        EXPECT_FALSE(fs::exists(File(".unreadable-1")));

        fs::remove(odd);
        if (fs::exists(moved)) fs::rename(moved, odd);
        Restart();
        EXPECT_TRUE(KeyValueStore::Damage().empty());
        EXPECT_EQ(KeyValueStore::GetInt(Level), 3);
    }
}

TEST_F(StoreDamageTest, ALogCutShortByACrashIsNoDamage) {
    PlayLevelsAndCrash(3);
    Damage("-wal", [](std::string& log) { log.resize(log.size() - 100); });
    Restart();
    EXPECT_TRUE(KeyValueStore::Damage().empty());
    EXPECT_EQ(KeyValueStore::GetInt(Level), 2);
    EXPECT_FALSE(fs::exists(File(".unreadable-1")));
}

TEST_F(StoreDamageTest, DamageToldOnADiskWithNoRoomForTheOtherChangesIsNotToldAgain) {
    PlayLevelsAndCrash(3);
    Damage("-wal", [](std::string& log) { log[LogHeaderSize + FrameSize + 24 + 1000] ^= 0x40; });
    if (fork() == 0) {
        KeyValueStore::Open(File());
        // The log of the new file holds the one page that the start wrote, and can grow no more.
        const FullDisk disk(fs::file_size(File("-wal")));
        KeyValueStore::ForgetDamage();
        KeyValueStore::SetString("more", std::string(100'000, 'm'));
        const bool hasFlushed = KeyValueStore::Flush();
        _exit(KeyValueStore::Damage().empty() && !hasFlushed ? 0 : 1);
    }
    int status = 0;
    wait(&status);
    ASSERT_EQ(status, 0);
    Restart();
    EXPECT_TRUE(KeyValueStore::Damage().empty());
    EXPECT_FALSE(KeyValueStore::HasKey("more"));
    EXPECT_EQ(KeyValueStore::GetInt(Level), 3);
}

TEST_F(StoreDamageTest, DamageToldAndForgottenIsNotToldAgainAfterAKillBeforeTheNextSave) {
    PlayLevelsAndCrash(3);
    Damage("-wal", [](std::string& log) { log[LogHeaderSize + FrameSize + 24 + 1000] ^= 0x40; });
    Stop();
    if (fork() == 0) {
        KeyValueStore::Open(File());
        const bool isTold = KeyValueStore::Damage().size() == 1;
        KeyValueStore::ForgetDamage();
        _exit(isTold ? 0 : 1);
    }
    int status = 0;
    wait(&status);
    ASSERT_EQ(status, 0);
    Restart();
    EXPECT_TRUE(KeyValueStore::Damage().empty());
    EXPECT_EQ(KeyValueStore::GetInt(Level), 3);
    EXPECT_FALSE(fs::exists(File(".unreadable-2")));
}

TEST_F(StoreDamageTest, DamageFoundByAWriteSetsTheFileAsideOnceAndSavingGoesOn) {
    const std::string damaged = DamageTheKeyIndex();
    Restart();
    EXPECT_TRUE(KeyValueStore::Damage().empty());

    KeyValueStore::SetInt(Level, 4);
    KeyValueStore::SetFloat("QN_LIFETIME_REVENUE", 0.04f);
    EXPECT_TRUE(KeyValueStore::Flush());
    ExpectError("found damaged by a write");
    const engine::StoreDamage found = OnlyDamage(damaged);
    EXPECT_TRUE(found.foundWriting);
    EXPECT_EQ(found.entriesKept, 5);
    EXPECT_EQ(KeyValueStore::Trouble(), engine::StoreTrouble::None);
    KeyValueStore::SetInt(Upgrade, 9);
    EXPECT_TRUE(KeyValueStore::Flush());
    EXPECT_EQ(KeyValueStore::Damage().size(), 1u);

    ExpectSavedAgain();
    EXPECT_EQ(KeyValueStore::GetInt(Level), 4);
    EXPECT_EQ(KeyValueStore::GetInt(Upgrade), 9);
    EXPECT_EQ(KeyValueStore::GetString(Chunk), ChunkOf(3));
}

TEST_F(StoreDamageTest, AKeyThatTheKeyIndexNoLongerNamesIsKeptAsItsNewestWriteAndTold) {
    // The level's key in the index with its last letter changed: the index still reads, and a write of the level
    // finds no row of its key, so it adds a second one.
    const std::string damaged = DamageTheKeyIndex([](std::string& file, std::size_t indexStart) {
        const std::size_t key = file.find(Level, indexStart);
        ASSERT_NE(key, std::string::npos);
        file[key + std::string_view(Level).size() - 1] ^= 1;
    });
    Restart();
    EXPECT_TRUE(KeyValueStore::Damage().empty());
    KeyValueStore::SetInt(Level, 4);
    EXPECT_TRUE(KeyValueStore::Flush());

    Restart();
    ExpectError("set aside");
    EXPECT_EQ(KeyValueStore::Damage().size(), 1u);
    EXPECT_EQ(KeyValueStore::GetInt(Level), 4);
    ExpectSavedAgain();
    EXPECT_EQ(KeyValueStore::GetInt(Level), 4);
}

TEST_F(StoreDamageTest, DamageFoundByAWriteOnAFullDiskIsSetAsideOnceThereIsRoom) {
    const std::string damaged = DamageTheKeyIndex();
    Restart();
    KeyValueStore::SetInt(Level, 4);
    KeyValueStore::SetFloat("QN_LIFETIME_REVENUE", 0.04f);
    const bool hasFlushed = (FullDisk(8192), KeyValueStore::Flush());
    EXPECT_FALSE(hasFlushed);
    ExpectError("could not be begun anew");
    EXPECT_EQ(KeyValueStore::Trouble(), engine::StoreTrouble::DiskFull);
    EXPECT_TRUE(KeyValueStore::Damage().empty());
    EXPECT_EQ(engine::Md5Hex(engine::ReadFile(File()).value_or("")), engine::Md5Hex(damaged));
    EXPECT_FALSE(fs::exists(File(".unreadable-1")));

    EXPECT_TRUE(KeyValueStore::Flush());
    ExpectError("found damaged by a write");
    EXPECT_TRUE(OnlyDamage(damaged).foundWriting);
    EXPECT_EQ(KeyValueStore::Trouble(), engine::StoreTrouble::None);
    ExpectSavedAgain();
    EXPECT_EQ(KeyValueStore::GetInt(Level), 4);
    EXPECT_EQ(KeyValueStore::GetString(Chunk), ChunkOf(3));
}

TEST_F(StoreDamageTest, APlainErrorOfAStatementNeverSetsASaveAside) {
    PlayLevels(1);
    Stop();
    {
        const engine::Folder folder(DataFolder());
        const engine::Database database(folder, File());
        database.Execute("CREATE TRIGGER refuse BEFORE INSERT ON entries BEGIN SELECT no_such_function(); END");
    }
    Restart();
    KeyValueStore::SetInt(Level, 2);
    EXPECT_FALSE(KeyValueStore::Flush());
    ExpectError("SQL logic error");
    EXPECT_EQ(KeyValueStore::Trouble(), engine::StoreTrouble::WriteFailed);
    EXPECT_TRUE(KeyValueStore::Damage().empty());
    EXPECT_FALSE(fs::exists(File(".unreadable-1")));
}

/// How a first start ends before it has saved: killed at the write that passes a limit, or refused as a full disk.
enum class CutShort { ByAKill, ByAFullDisk };

TEST_F(StoreDamageTest, AFirstStartCutShortAtAnyWriteLeavesNothingToTell) {
    KeyValueStore::SetPlayedGameFiles({"played.dat"});
    // Within the first page, its log's header, its first frame and its first commits, and the first save past them.
    const rlim_t limits[] = {0, 100, 4096, 4097, 4128, 8192, 8224, 12384, 16416, 20000, 28000, 40000};
    for (const CutShort cut : {CutShort::ByAKill, CutShort::ByAFullDisk}) {
        for (const rlim_t limit : limits) {
            SCOPED_TRACE(testing::Message() << (cut == CutShort::ByAKill ? "killed" : "refused") << " past " << limit);
            Stop();
            fs::remove_all(DataFolder());
            fs::create_directories(DataFolder());
            if (fork() == 0) {
                std::signal(SIGXFSZ, cut == CutShort::ByAKill ? SIG_DFL : SIG_IGN);
                const rlimit limited = {limit, RLIM_INFINITY};
                setrlimit(RLIMIT_FSIZE, &limited);
                try {
                    KeyValueStore::Open(File());
                    KeyValueStore::SetInt(Level, 1);
                    KeyValueStore::SetString(KeyList, Chunk);
                    KeyValueStore::SetString(Chunk, ChunkOf(1));
                    // A full disk refuses the save: that is how this start is cut short.
                    static_cast<void>(KeyValueStore::Flush());
                } catch (const std::exception&) {
                }
                _exit(0);
            }
            wait(nullptr);
            Restart();
            EXPECT_TRUE(KeyValueStore::Damage().empty());
            EXPECT_FALSE(fs::exists(File(".unreadable-1")));
            // What the first start saved whole is there.
            EXPECT_THAT(KeyValueStore::GetInt(Level), testing::AnyOf(0, 1));
        }
    }
    KeyValueStore::SetPlayedGameFiles({});
}

TEST_F(StoreDamageTest, AStartRefusedUnderASizeLimitLeavesTheFilesAsTheyWere) {
    PlayLevels(3);
    Stop();
    const std::string file = engine::ReadFile(File()).value();
    // Within the log's header, and within its first frame.
    for (const rlim_t limit : {1, 2, 8, 16, 31, 100}) {
        SCOPED_TRACE(limit);
        if (fork() == 0) {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limited = {limit, RLIM_INFINITY};
            setrlimit(RLIMIT_FSIZE, &limited);
            try {
                KeyValueStore::Open(File());
            } catch (const std::exception& error) {
                _exit(std::string_view(error.what()).find("the disk is full") != std::string_view::npos ? 0 : 2);
            }
            _exit(1);
        }
        int status = 0;
        wait(&status);
        ASSERT_EQ(WEXITSTATUS(status), 0);
        EXPECT_EQ(engine::ReadFile(File()), file);
        EXPECT_FALSE(fs::exists(File("-wal")));
    }
    Restart();
    EXPECT_TRUE(KeyValueStore::Damage().empty());
    EXPECT_FALSE(fs::exists(File(".unreadable-1")));
    EXPECT_EQ(KeyValueStore::GetInt(Level), 3);
}

TEST_F(StoreDamageTest, ASaveThatWentMissingEmptyOrRowlessBesideAPlayedGameIsToldAndNoOtherFolderIs) {
    struct Case {
        const char* name;
        /// Whether the game's own file shows that it was played.
        bool wasPlayed;
        std::function<void()> damage;
        /// Empty for nothing to tell; otherwise the reason logged, and whether a file was kept aside.
        const char* told;
        bool setsAside;
    };
    const auto deleteAll = [] {
        for (const std::string& key : KeyValueStore::Keys()) KeyValueStore::DeleteKey(key);
    };
    const Case cases[] = {
        {"deleted", true, [&] { fs::remove(File()); }, "missing beside the files of a game", false},
        {"emptied", true, [&] { fs::resize_file(File(), 0); }, "missing beside the files of a game", false},
        {"every entry deleted", true, Sql("DELETE FROM entries"), "lost every entry", true},
        {"every entry deleted and the file made small again", true, Sql("DELETE FROM entries; VACUUM"),
         "lost every entry", true},
        // A build before the mark of a table that holds entries left it at 0.
        {"every entry deleted from a save of an earlier build", true,
         Sql("DELETE FROM entries; PRAGMA user_version = 0"), "lost every entry", true},
        {"every entry deleted from a save of an earlier build, and no file of the game beside it", false,
         Sql("DELETE FROM entries; PRAGMA user_version = 0"), "", false},
        {"every entry deleted by sqlite3 into the log", true,
         [&] {
             const engine::Folder folder(DataFolder());
             const engine::Database database(folder, File());
             database.Execute("PRAGMA journal_mode = WAL; DELETE FROM entries");
             ASSERT_GT(fs::file_size(File("-wal")), 0u);
         },
         "lost every entry", true},
        // As the reset after a damaged save does: a new game, and no damage.
        {"every entry deleted by the store itself", true,
         [&] {
             if (fork() == 0) {
                 KeyValueStore::Open(File());
                 deleteAll();
                 _exit(KeyValueStore::Flush() ? 0 : 1);
             }
             wait(nullptr);
         },
         "", false},
        {"deleted, and no file of the game beside it", false, [&] { fs::remove(File()); }, "", false},
        {"emptied, and no file of the game beside it", false, [&] { fs::resize_file(File(), 0); }, "", false},
    };
    KeyValueStore::SetPlayedGameFiles({"played.dat"});
    for (const Case& damage : cases) {
        SCOPED_TRACE(damage.name);
        StartAnew();
        PlayLevels(3);
        Stop();
        if (damage.wasPlayed) {
            ASSERT_FALSE(engine::WriteFileAtomically(DataFolder() / "played.dat", "dents"));
        }
        damage.damage();
        Restart();
        if (*damage.told == '\0') {
            EXPECT_TRUE(KeyValueStore::Damage().empty());
            EXPECT_FALSE(fs::exists(File(".unreadable-1")));
            continue;
        }
        ExpectError(damage.told);
        ASSERT_EQ(KeyValueStore::Damage().size(), 1u);
        const engine::StoreDamage found = KeyValueStore::Damage()[0];
        EXPECT_EQ(found.entriesKept, 0);
        EXPECT_EQ(found.setAside, damage.setsAside ? File(".unreadable-1") : fs::path());
        EXPECT_EQ(fs::exists(File(".unreadable-1")), damage.setsAside);
        EXPECT_EQ(KeyValueStore::GetInt(Level), 0);
        ExpectSavedAgain();
        // Once told, the new game's saves are no damage.
        Restart();
        EXPECT_TRUE(KeyValueStore::Damage().empty());
    }
    KeyValueStore::SetPlayedGameFiles({});
}

TEST_F(StoreDamageTest, AWriteThatAKillCutShortLeavesNothingAfterTheNextStart) {
    Stop();
    const fs::path partial = DataFolder() / ".partial-Ab12Cd";
    ASSERT_FALSE(engine::WriteFileAtomically(partial, "half a file"));
    ASSERT_FALSE(engine::WriteFileAtomically(DataFolder() / "kept.partial", "whole"));
    Restart();
    EXPECT_FALSE(fs::exists(partial));
    EXPECT_TRUE(fs::exists(DataFolder() / "kept.partial"));
}

}  // namespace
