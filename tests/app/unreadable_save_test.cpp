#include "app/support/play.h"
#include "engine/platform/key_value_store.h"

using engine::KeyValueStore;
using testing::HasSubstr;

namespace {

/// The game as a player finds it whose save, from after the first win, has been cut short.
class UnreadableSaveSlow : public PlayTest {
protected:
    static constexpr const char* Chunk = "chunk_0_0";

    void SetUp() override {
        Play("settle; tap Play; drive careful; claim");
        damaged = StoredChunk().substr(0, 400);
        KeyValueStore::Open(data.Path() / "saves.db");
        KeyValueStore::SetString(Chunk, damaged);
        KeyValueStore::Close();
    }

    std::string StoredChunk() const {
        KeyValueStore::Open(data.Path() / "saves.db");
        std::string chunk = KeyValueStore::GetString(Chunk);
        KeyValueStore::Close();
        return chunk;
    }

    std::vector<Report> PlayDamaged(const std::string& script) const {
        const Outcome outcome = Playtest("until CoreMessage;" + script).Run();
        EXPECT_EQ(outcome.status, 0) << outcome.log;
        EXPECT_THAT(outcome.log, HasSubstr("Saved invalid data dump"));
        // No claim offers gold that the store then refuses.
        EXPECT_THAT(outcome.log, testing::Not(HasSubstr("until data container")));
        return Report::AllIn(outcome.output);
    }

    std::string damaged;
};

TEST_F(UnreadableSaveSlow, IsLeftAloneByAPlayerWhoPlaysOn) {
    const Report end = PlayDamaged("tap Close; settle; tap Play; drive careful; claim; report").at(0);
    EXPECT_TRUE(end.Lists("controls", "Play"));
    EXPECT_EQ(end["balance"], 0);
    EXPECT_EQ(StoredChunk(), damaged);
}

TEST_F(UnreadableSaveSlow, OnceResetEarnsAndSavesAgain) {
    const auto reports = PlayDamaged("tap First; settle; report; tap Play; drive careful; claim; report; crash");
    EXPECT_EQ(reports.at(0)["balance"], 0);
    EXPECT_GT(reports.at(1)["balance"], 0);
    EXPECT_EQ(reports.at(1)["errors"], 0);
    EXPECT_EQ(Play("settle; report").front()["balance"], reports.at(1)["balance"]);
}

}  // namespace
