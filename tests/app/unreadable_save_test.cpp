#include <fstream>
#include <random>

#include "app/support/play.h"
#include "engine/platform/key_value_store.h"

using engine::KeyValueStore;
using testing::HasSubstr;

namespace {

/// The game as a player finds it whose save, from after the first win, has been damaged.
class DamagedSaveSlow : public PlayTest {
protected:
    static constexpr const char* Chunk = "chunk_0_0";
    static constexpr const char* KeyList = "dict_formatter_meta_0";

    void SetUp() override { Play("settle; tap Play; drive careful; claim"); }

    /// Changes the stored save as `change` does, and notes what it holds afterwards.
    void Damage(const std::function<void()>& change) {
        KeyValueStore::Open(data.Path() / "saves.db");
        change();
        damaged = Stored();
        KeyValueStore::Close();
    }

    /// The chunk and the keys that name it.
    std::vector<std::string> Stored() const {
        std::vector<std::string> values{KeyValueStore::GetString(Chunk)};
        for (const std::string& key : KeyValueStore::Keys()) {
            if (key.starts_with("dict_formatter_")) values.push_back(key + " = " + KeyValueStore::GetString(key));
        }
        return values;
    }

    std::vector<std::string> StoredNow() const {
        KeyValueStore::Open(data.Path() / "saves.db");
        std::vector<std::string> values = Stored();
        KeyValueStore::Close();
        return values;
    }

    std::vector<Report> PlayDamaged(const std::string& script) const {
        const Outcome outcome = Playtest("until CoreMessage;" + script).Run();
        EXPECT_EQ(outcome.status, 0) << outcome.log;
        EXPECT_THAT(outcome.log, HasSubstr("Saved invalid data dump"));
        // No claim offers gold that the store then refuses.
        EXPECT_THAT(outcome.log, testing::Not(HasSubstr("until data container")));
        return Report::AllIn(outcome.output);
    }

    std::vector<std::string> damaged;
};

/// One whose chunk has been cut short.
class UnreadableSaveSlow : public DamagedSaveSlow {
protected:
    void SetUp() override {
        DamagedSaveSlow::SetUp();
        Damage([] { KeyValueStore::SetString(Chunk, KeyValueStore::GetString(Chunk).substr(0, 400)); });
    }
};

TEST_F(UnreadableSaveSlow, IsLeftAloneByAPlayerWhoPlaysOn) {
    const Report end = PlayDamaged("tap Close; settle; tap Play; drive careful; claim; report").at(0);
    EXPECT_TRUE(end.Lists("controls", "Play"));
    EXPECT_EQ(end["balance"], 0);
    EXPECT_EQ(StoredNow(), damaged);
}

TEST_F(UnreadableSaveSlow, OnceResetEarnsAndSavesAgain) {
    const auto reports = PlayDamaged("tap First; settle; report; tap Play; drive careful; claim; report; crash");
    EXPECT_EQ(reports.at(0)["balance"], 0);
    EXPECT_GT(reports.at(1)["balance"], 0);
    EXPECT_EQ(reports.at(1)["errors"], 0);
    EXPECT_EQ(Play("settle; report").front()["balance"], reports.at(1)["balance"]);
}

/// One whose key list has lost a letter of its name or of its value, so that it no longer names the chunk.
class UnlistedSaveSlow : public DamagedSaveSlow, public testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        DamagedSaveSlow::SetUp();
        Damage([renamesList = GetParam()] {
            if (renamesList) {
                KeyValueStore::SetString("dict_formatter_meua_0", KeyValueStore::GetString(KeyList));
                KeyValueStore::DeleteKey(KeyList);
            } else {
                KeyValueStore::SetString(KeyList, "chunk_0_O");
            }
        });
    }
};

INSTANTIATE_TEST_SUITE_P(, UnlistedSaveSlow, testing::Bool(),
                         [](const auto& info) { return info.param ? "RenamedList" : "ChangedValue"; });

TEST_P(UnlistedSaveSlow, IsTakenForDamageAndLeftAlone) {
    const Report end = PlayDamaged("tap Close; settle; tap Play; drive careful; claim; report").at(0);
    EXPECT_TRUE(end.Lists("controls", "Play"));
    EXPECT_EQ(end["balance"], 0);
    EXPECT_EQ(StoredNow(), damaged);
}

/// The game as a player finds it whose save file, from after the first win and an upgrade, was damaged on disk.
class DamagedFileSlow : public PlayTest {
protected:
    void SetUp() override {
        before = Play("settle; tap Play; drive careful; claim; settle; tap UpgradeFuel; wait 1; report").at(0);
        ASSERT_EQ(before["upgrades/Fuel"], 2);
    }

    /// Overwrites the file's first `size` bytes, or all of them.
    void Overwrite(std::size_t size, bool withNoise) const {
        const std::filesystem::path file = data.Path() / "saves.db";
        std::string bytes(size ? size : std::filesystem::file_size(file), '\0');
        std::mt19937 noise(7);
        if (withNoise) std::ranges::generate(bytes, [&] { return static_cast<char>(noise()); });
        std::fstream(file, std::ios::in | std::ios::out | std::ios::binary).write(bytes.data(), std::ssize(bytes));
    }

    Outcome PlayDamaged(const std::string& script) const {
        Outcome outcome = Playtest(script).Run();
        EXPECT_EQ(outcome.status, 0) << outcome.log;
        EXPECT_TRUE(std::filesystem::exists(data.Path() / "saves.db.unreadable-1"));
        return outcome;
    }

    Report before{"{}"};
};

TEST_F(DamagedFileSlow, TellsOnceWhatWasKeptOfAFileWithADamagedHeader) {
    Overwrite(100, false);
    const Outcome outcome = PlayDamaged("until CoreMessage; report; tap First; settle; report");
    const auto reports = Report::AllIn(outcome.output);
    EXPECT_TRUE(reports.at(0).Lists("windows", "General"));
    EXPECT_THAT(outcome.log, HasSubstr(fmt::format("the player was told: Your save was damaged. We kept level\u00a02, "
                                                   "{0}\u00a0gold and your upgrades.",
                                                   before["balance"])));
    EXPECT_EQ(reports.at(1)["balance"], before["balance"]);
    EXPECT_EQ(reports.at(1)["upgrades/Fuel"], 2);
    EXPECT_EQ(reports.at(1)["level"], before["level"]);

    const Report next = Play("settle; wait 3; report").at(0);
    EXPECT_FALSE(next.Lists("windows", "CoreMessage"));
    EXPECT_EQ(next["balance"], before["balance"]);
}

TEST_F(DamagedFileSlow, SaysThatANewGameBeginsWhenNothingCouldBeRead) {
    Overwrite(0, true);
    // A new game asks for consent and offers the cars first.
    const Outcome outcome = PlayDamaged("tap Accept; tap Close; until CoreMessage; report; tap First; settle; report");
    const auto reports = Report::AllIn(outcome.output);
    EXPECT_THAT(outcome.log, HasSubstr("the player was told: Your save couldn't be read, so a new game begins."));
    EXPECT_THAT(reports.at(0).Line(), testing::Not(HasSubstr("Accept")));
    EXPECT_EQ(reports.at(1)["balance"], 0);
}

}  // namespace
