#include <sys/wait.h>
#include <unistd.h>

#include "engine/platform/database.h"
#include "engine/platform/files.h"
#include "engine/platform/key_value_store.h"
#include "engine/platform/platform_system.h"
#include "engine/support/engine_test.h"

namespace {

namespace fs = std::filesystem;
using engine::KeyValueStore;

constexpr std::size_t PageSize = 4096;
constexpr std::size_t LogHeaderSize = 32;
constexpr std::size_t FrameSize = 24 + PageSize;

/// A save laid out as the game's: a level, upgrades, and gold in a container's chunk that spans several pages.
class StoreDamageTest : public EngineTest {
protected:
    static constexpr const char* Level = "user lastPlayedLevelIndex";
    static constexpr const char* Upgrade = "user car Scrapper Fuel currentLvl";
    static constexpr const char* KeyList = "dict_formatter_meta_0";
    static constexpr const char* Chunk = "chunk_0_0";

    fs::path File(std::string_view suffix = {}) const {
        return (DataFolder() / engine::PlatformSystem::StoreFileName).concat(suffix);
    }

    /// Saves a level at a time, as a player does, so that a log holds one commit for each.
    static void PlayLevels(int count) {
        for (int level = 1; level <= count; ++level) {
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

    /// The one damage handled, after a check that its file is as it was found.
    engine::StoreDamage OnlyDamage(const std::string& file) const {
        const auto& damage = KeyValueStore::Damage();
        EXPECT_EQ(damage.size(), 1u);
        if (damage.empty()) return {};
        EXPECT_EQ(damage[0].setAside, File(".unreadable-1"));
        EXPECT_EQ(engine::ReadFile(File(".unreadable-1")), file);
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
    };
    for (const Case& damage : cases) {
        SCOPED_TRACE(damage.name);
        Stop();
        fs::remove_all(DataFolder());
        Restart();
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
    };
    const Case cases[] = {
        {"file emptied beside its log", "", [](std::string& file) { file.clear(); }},
        {"a frame of the first save", "-wal",
         [](std::string& log) { log[LogHeaderSize + FrameSize + 24 + 1000] ^= 0x40; }},
    };
    for (const Case& damage : cases) {
        SCOPED_TRACE(damage.name);
        Stop();
        fs::remove_all(DataFolder());
        Restart();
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

TEST_F(StoreDamageTest, ALogCutShortByACrashIsNoDamage) {
    PlayLevelsAndCrash(3);
    Damage("-wal", [](std::string& log) { log.resize(log.size() - 100); });
    Restart();
    EXPECT_TRUE(KeyValueStore::Damage().empty());
    EXPECT_EQ(KeyValueStore::GetInt(Level), 2);
    EXPECT_FALSE(fs::exists(File(".unreadable-1")));
}

TEST_F(StoreDamageTest, DamageFoundByAWriteSetsTheFileAsideOnceAndSavingGoesOn) {
    PlayLevels(3);
    Stop();
    // One byte of the key index: the open reads the table, and only a write that looks a key up finds the damage.
    const int indexPage = [&] {
        const engine::Folder folder(DataFolder());
        const engine::Database database(folder, File());
        engine::Statement root(database,
                               "SELECT rootpage FROM sqlite_master WHERE name = 'sqlite_autoindex_entries_1'");
        return root.NextRow() ? root.IntAt(0) : 0;
    }();
    Damage("", [&](std::string& file) {
        const std::size_t key = file.find("QN_LIFETIME_REVENUE", (indexPage - 1) * PageSize);
        ASSERT_EQ(file.at(key - 2), '\x33');
        file[key - 2] = '\xE7';
    });
    const std::string damaged = engine::ReadFile(File()).value();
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
